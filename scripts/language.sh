# The languages that the program ships modules for (sourced, not run): a
# tag as in res/lang/ (de, ja, zh-TW), the Unix locale that gives Wine that
# system locale (0407, 0411, 0404) through LC_ALL, and the module's suffix
# that start-up chooses under it (ZvpUpdater_DE.DLL and so on).

# language_locale TAG, language_suffix TAG: print them; status 1 for a tag
# that is no shipped language.
language_locale() {
    case $1 in
        de) echo de_DE.UTF-8 ;;
        ja) echo ja_JP.UTF-8 ;;
        zh-TW) echo zh_TW.UTF-8 ;;
        *) return 1 ;;
    esac
}
language_suffix() {
    case $1 in
        de) echo DE ;;
        ja) echo JP ;;
        zh-TW) echo CN ;;
        *) return 1 ;;
    esac
}

# place_language TAG PROGRAM MODULE_DIR FOLDER: copies PROGRAM into FOLDER
# with the module of TAG from MODULE_DIR beside it under the program's base
# name (FOLDER/ZvpUpdaterDemo_JP.DLL). Prints the copy's path. The caller
# exports LC_ALL=$(language_locale TAG) for Wine.
place_language() {
    _suffix=$(language_suffix "$1") || { echo "no language $1 (de, ja or zh-TW)" >&2; return 1; }
    _base=$(basename "$2" .exe)
    mkdir -p "$4" &&
        cp "$2" "$4/" &&
        cp "$3/ZvpUpdater_$_suffix.DLL" "$4/${_base}_$_suffix.DLL" || return 1
    echo "$4/$(basename "$2")"
}
