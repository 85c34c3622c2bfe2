#!/bin/sh
# Makes the release ZIP into a fresh folder with cpack and checks it:
#   check-release-zip.sh unsigned BUILD_DIR OBJDUMP PROGRAM README PACKAGE_NAME MODULES
#   check-release-zip.sh signed BUILD_DIR OBJDUMP PROGRAM README PACKAGE_NAME MODULES WINE_RUN PROGRAM_TESTS
# MODULES: the files beside the program, separated by commas: the language
# modules and zvpupdate.exe, the update from a console. The ZIP must
# hold exactly PACKAGE_NAME/ZvpUpdater.exe, the modules beside it and
# PACKAGE_NAME/README.txt, the readme as configured, with CR LF line ends (check-readme.sh reads
# what it says), the program without debug sections. Unsigned (no
# certificate given, whatever the build or the environment name), the
# program and the modules are the built ones byte for byte.
# Signed, with a throwaway self-signed code-signing certificate made here
# and named to the packaging through the environment: the signature is
# valid and made with that certificate on the program and on each module,
# the program without its signature
# is the shipped one, the password was in no log, and the signed program
# passes, under Wine, the tests that run the shipped program and read its
# resources (PROGRAM_TESTS, with ZVP_PROGRAM set to it); a wrong password
# or a missing password file makes no ZIP at all.
set -u
mode=$1 build=$2 objdump=$3 program=$4 readme=$5 name=$6 modules=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# No certificate from the build's options; one from the environment only
# when this check makes it.
unset ZVP_SIGN_PKCS12 ZVP_SIGN_PASSWORD_FILE
password="throwaway-$$-$(date +%s)"
if [ "$mode" = signed ]; then
    wine_run=$8 program_tests=$9
    printf '%s\n' "$password" >"$work/password"
    openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes \
        -subj "/CN=ZvpUpdater release check $$/O=ZvpUpdater team" \
        -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
        -keyout "$work/key.pem" -out "$work/cert.pem" >"$work/openssl.log" 2>&1 &&
    openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" \
        -passout "file:$work/password" -out "$work/cert.p12" >>"$work/openssl.log" 2>&1 || {
        echo "openssl could not make the test certificate:"; cat "$work/openssl.log"; exit 1; }
    # Asked to sign, the packaging signs or makes nothing: with a wrong
    # password, and with no password file.
    printf 'wrong-%s\n' "$password" >"$work/wrong"
    for case in "wrong password:$work/wrong" "no password file:"; do
        rm -rf "$work/refused"
        ZVP_SIGN_PKCS12="$work/cert.p12" ZVP_SIGN_PASSWORD_FILE="${case#*:}" \
            cpack --config "$build/CPackConfig.cmake" -B "$work/refused" \
            -D CPACK_ZVP_SIGN_PKCS12= -D CPACK_ZVP_SIGN_PASSWORD_FILE= >"$work/refused.log" 2>&1 &&
            { echo "${case%%:*}: cpack succeeded"; fail=1; }
        [ ! -f "$work/refused/$name.zip" ] || { echo "${case%%:*}: a ZIP was made"; fail=1; }
        grep -q "^-- release: unsigned" "$work/refused.log" && { echo "${case%%:*}: packaged unsigned"; fail=1; }
        grep -q -- "$password" "$work/refused.log" && { echo "${case%%:*}: the password shows in the log"; fail=1; }
    done
    export ZVP_SIGN_PKCS12="$work/cert.p12" ZVP_SIGN_PASSWORD_FILE="$work/password"
fi

cpack --config "$build/CPackConfig.cmake" -B "$work/out" \
    -D CPACK_ZVP_SIGN_PKCS12= -D CPACK_ZVP_SIGN_PASSWORD_FILE= >"$work/cpack.log" 2>&1 || {
    echo "cpack failed:"; cat "$work/cpack.log"; exit 1; }
zip="$work/out/$name.zip"
[ -f "$zip" ] || { echo "no $name.zip made:"; ls -l "$work/out"; exit 1; }
said=$(grep -c '^-- release: ' "$work/cpack.log")
[ "$said" -eq 1 ] || { echo "cpack said $said lines on signing, not one:"; cat "$work/cpack.log"; fail=1; }
grep -q "^-- release: $mode" "$work/cpack.log" || {
    echo "cpack did not say that the release is $mode:"; cat "$work/cpack.log"; fail=1; }

# Folder entries, if any, are not files.
(cd "$work" && cmake -E tar tf "$zip") | grep -v '/$' | sort >"$work/list"
{
    printf '%s\n' "$name/README.txt" "$name/ZvpUpdater.exe"
    echo "$modules" | tr ',' '\n' | while read -r module; do echo "$name/$(basename "$module")"; done
} | sort >"$work/expected"
if ! cmp -s "$work/list" "$work/expected"; then
    echo "the ZIP holds:"; cat "$work/list"; echo "but it should hold:"; cat "$work/expected"; fail=1
fi

mkdir "$work/x"
(cd "$work/x" && cmake -E tar xf "$zip")
shipped="$work/x/$name/ZvpUpdater.exe"
text="$work/x/$name/README.txt"

sections=$("$objdump" -h "$shipped" | awk '$1 ~ /^[0-9]+$/ {print $2}')
[ -n "$sections" ] || { echo "no sections read from the ZIP's program"; fail=1; }
if echo "$sections" | grep -q '^\.debug_'; then
    echo "the ZIP's program carries debug sections:" $(echo "$sections" | grep '^\.debug_'); fail=1
fi

# unsigned_is UNSIGNED BUILT: a signed file with its signature removed is
# the built one: signing changes the header's checksum (4 bytes at 88 into
# the PE header), pads the file to 8 bytes and appends the signature.
unsigned_is() {
    pe=$(od -A n -t u4 -j 60 -N 4 "$2" | tr -d ' ')
    size=$(wc -c <"$2")
    sum=$((pe + 88))
    head -c "$size" "$1" >"$work/unsigned.head"
    cmp -s -n "$sum" "$work/unsigned.head" "$2" &&
        cmp -s -i $((sum + 4)) "$work/unsigned.head" "$2" &&
        [ -z "$(tail -c +$((size + 1)) "$1" | tr -d '\0')" ]
}

# The files beside the program: built ones, unsigned; signed with the test
# certificate, and the built ones without their signatures.
for module in $(echo "$modules" | tr ',' ' '); do
    packed="$work/x/$name/$(basename "$module")"
    [ -f "$packed" ] || continue
    if [ "$mode" = unsigned ]; then
        cmp -s "$packed" "$module" || { echo "the ZIP's $(basename "$module") is not $module"; fail=1; }
    else
        osslsigncode verify -CAfile "$work/cert.pem" -in "$packed" >"$work/module.log" 2>&1 &&
            grep -q "Signature verification: ok" "$work/module.log" &&
            grep -q "Subject: /CN=ZvpUpdater release check $$/" "$work/module.log" || {
            echo "$(basename "$module") in the ZIP carries no signature of the test certificate:"
            cat "$work/module.log"; fail=1; }
        rm -f "$work/module.unsigned"
        osslsigncode remove-signature -in "$packed" -out "$work/module.unsigned" >/dev/null 2>&1
        unsigned_is "$work/module.unsigned" "$module" || {
            echo "$(basename "$module") in the ZIP without its signature is not $module"; fail=1; }
    fi
done

if [ "$mode" = unsigned ]; then
    cmp -s "$shipped" "$program" || { echo "the ZIP's program is not $program"; fail=1; }
else
    osslsigncode verify -CAfile "$work/cert.pem" -in "$shipped" >"$work/verify.log" 2>&1 || {
        echo "the ZIP's program carries no signature valid with the test certificate:"
        cat "$work/verify.log"; fail=1; }
    grep -q "Signature verification: ok" "$work/verify.log" || fail=1
    grep -q "Message digest algorithm  : SHA256" "$work/verify.log" || {
        echo "the signature's digest is not SHA-256:"; cat "$work/verify.log"; fail=1; }
    grep -q "Subject: /CN=ZvpUpdater release check $$/" "$work/verify.log" || {
        echo "the signer is not the test certificate:"; cat "$work/verify.log"; fail=1; }
    if grep -q -- "$password" "$work/cpack.log"; then
        echo "the password shows in cpack's output"; fail=1
    fi
    osslsigncode remove-signature -in "$shipped" -out "$work/unsigned.exe" >"$work/remove.log" 2>&1 || {
        echo "osslsigncode could not remove the signature:"; cat "$work/remove.log"; fail=1; }
    if ! unsigned_is "$work/unsigned.exe" "$program"; then
        echo "the ZIP's program without its signature is not $program:"
        cmp -l "$work/unsigned.exe" "$program" | head
        fail=1
    fi
    ZVP_PROGRAM="$shipped" "$wine_run" "$program_tests" \
        --gtest_filter='ShippedProgram.WindowsVersionThroughWine:ProgramVersion.*:ProgramResources.*' \
        >"$work/wine.log" 2>&1 || {
        echo "the signed program fails under Wine:"; cat "$work/wine.log"; fail=1; }
    for test in ShippedProgram.WindowsVersionThroughWine ProgramVersion. ProgramResources.; do
        grep -q "^\[       OK \] $test" "$work/wine.log" || {
            echo "$test did not pass on the signed program:"; cat "$work/wine.log"; fail=1; }
    done
fi

cmp -s "$text" "$readme" || { echo "the ZIP's readme is not $readme"; fail=1; }
lines=$(wc -l <"$text")
crlf=$(tr -cd '\r' <"$text" | wc -c)
[ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] || { echo "the readme's $lines lines do not all end in CR LF ($crlf do)"; fail=1; }
# zvpupdate.exe carries no debug sections either.
console="$work/x/$name/zvpupdate.exe"
if [ -f "$console" ] && "$objdump" -h "$console" | awk '$1 ~ /^[0-9]+$/ {print $2}' | grep -q '^\.debug_'; then
    echo "the ZIP's zvpupdate.exe carries debug sections"; fail=1
fi
[ $fail -eq 0 ] && echo "$name.zip: ZvpUpdater.exe (the shipped program, $mode), its language modules, zvpupdate.exe and README.txt"
exit $fail
