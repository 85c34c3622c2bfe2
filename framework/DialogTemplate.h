// The controls of a dialog template as the resource holds it (the plain
// form and the extended form), read for the pictures that a template names
// by resource id. Every field is read within the resource's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CDialogTemplateItem {
    uint32_t m_dwStyle = 0;
    // The class as a predefined ordinal (0x0082 for a static control); 0
    // when the template names it by text.
    uint16_t m_nClassOrdinal = 0;
    // The class name's characters when named by text (UTF-16 as stored).
    std::vector<uint16_t> m_className;
    // The title as a resource id (the picture of a static control); 0 when
    // the title is a text or empty.
    uint16_t m_nTitleOrdinal = 0;
};

// The items of the template in bytes[0, size), in template order, which is
// the order the dialog manager creates them in. False, items left empty,
// when any field lies outside the bytes.
bool ReadDialogTemplateItems(const uint8_t* bytes, size_t size,
                             std::vector<CDialogTemplateItem>& items);

// Whether the item is a static control, by ordinal or by name ("Static" in
// any case).
bool IsStaticItem(const CDialogTemplateItem& item);
