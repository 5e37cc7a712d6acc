// SPDX-License-Identifier: GPL-3.0-or-later
// The module's calls into the page (page_window.cpp): each goes to the page's own script,
// page.js, which owns the elements. Texts cross as UTF-16 code units and their count.
addToLibrary({
  $pageString__deps: ['$UTF16ToString'],
  $pageString: (text, length) => UTF16ToString(text, 2 * length),

  power_product_page_text__deps: ['$UTF8ToString', 'malloc'],
  power_product_page_text: (id, length) => {
    const text = powerProductPage.text(UTF8ToString(id));
    const copy = _malloc(2 * text.length + 2);
    for (let i = 0; i < text.length; ++i) HEAPU16[(copy >> 1) + i] = text.charCodeAt(i);
    HEAP32[length >> 2] = text.length;
    return copy;
  },

  power_product_page_set_text__deps: ['$UTF8ToString', '$pageString'],
  power_product_page_set_text: (id, text, length) =>
    powerProductPage.setText(UTF8ToString(id), pageString(text, length)),

  power_product_page_set_locked__deps: ['$UTF8ToString'],
  power_product_page_set_locked: (id, locked) =>
    powerProductPage.setLocked(UTF8ToString(id), !!locked),

  power_product_page_list_index__deps: ['$UTF8ToString'],
  power_product_page_list_index: (id) => powerProductPage.listIndex(UTF8ToString(id)),

  power_product_page_set_list_index__deps: ['$UTF8ToString'],
  power_product_page_set_list_index: (id, index) =>
    powerProductPage.setListIndex(UTF8ToString(id), index),

  power_product_page_show_error_message__deps: ['$pageString'],
  power_product_page_show_error_message: (text, length) =>
    powerProductPage.showErrorMessage(pageString(text, length)),

  power_product_page_announce__deps: ['$pageString'],
  power_product_page_announce: (text, length) =>
    powerProductPage.announce(pageString(text, length)),
});
