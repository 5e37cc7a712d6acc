// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The register of Qt's accessibility faults that the program works around, so that raising the
// minimum Qt is a list to go through. Two Qt releases are measured, 6.4.2 (Debian 12) and 6.8.2
// (Debian 13). A version guard says from which Qt on the workaround is left out, and each says how
// its version was chosen, as no release between those two was measured. Each fault names the test
// that shows it, and the Qt change that mended it where that was found: a hash is qtbase's as
// Qt's release notes give it. "Sources compared" means Debian's qt6-base 6.4.2+dfsg-10 and
// 6.8.2+dfsg-9+deb13u2, whose patches leave the bridge as Qt released it.
//
// Faults with a version guard:
//
// Qt 6.4's bridge reads the desktop's accessibility switch only when the accessibility bus
// appears: a screen reader switched on later, with the bus already running, never hears the
// program. Qt 6.8.2 watches the switch (measured); 6.5 to 6.8.1 were not measured.
// Mended by qtbase's "a11y atspi: Watch for enabled status change" (its hash not found), which
// Fedora's qt6-qtbase 6.8.0-4 carries as a backport, so 6.8.0 most likely misses the screen
// reader too. The version guard stays at 6.8.0 as the program's watch could not help there: 6.8.0
// renamed the bridge's DBusConnection, which the watch looks for, to QAtSpiDBusConnection
// (QTBUG-125623).
// Shown by atspi_test.py, JoiningLate.test_accessibility_switched_on_after_the_program, and
// orca_test.py, test_a_screen_reader_started_later_hears_the_window.
#define POWER_PRODUCT_QT_MISSES_LATE_SCREEN_READER (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// Qt 6.4 joins an accessibility bus named on the X display's root window (AT_SPI_BUS, which the
// session's bus launcher writes there when the session starts it with the display, as GNOME's
// does at login) while its bridge is being made, before the bridge listens: the bridge never
// hears of it and stays off, whatever the switch says, and Qt's watch of the switch holds
// accessibility for on from then on and tells the bridge nothing more. Measured on 6.4.2 (the
// program never joins there when the switch is off as it starts; with the switch on Qt's own
// later answer brings it on). Qt 6.8.2's bridge asks once more as soon as it listens
// (QSpiAccessibleBridge's constructor, 6.8.2's source read), and joins at once (measured); the
// Qt change was not found, and 6.5 to 6.8.1 were not measured. The version guard is the late screen
// reader's, whose watch this is part of.
// Shown by atspi_test.py, JoiningLate.test_accessibility_switched_on_after_the_program (the bus
// named on the display), and orca_test.py,
// test_a_screen_reader_started_later_on_a_desktop_whose_bus_runs_hears_the_window.
#define POWER_PRODUCT_QT_BRIDGE_MISSES_BUS_NAMED_ON_DISPLAY (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// Qt 6.4 answers window-relative extents with the right corner but a size grown by the
// window's position on the screen. Right in Qt 6.8.2 (measured); 6.5 to 6.7 were not measured.
// Qt 6.4.2's getRelativeRect() moves the rectangle's left and top edges to the window's corner
// and leaves its right and bottom where they were; 6.8.2 translates the whole rectangle
// (translateFromScreenCoordinates(), sources compared). The Qt change was not found.
// Shown by atspi_test.py, Tree.test_extents_follow_the_layout (the window away from the
// screen's corner).
#define POWER_PRODUCT_QT_GROWS_WINDOW_EXTENTS (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// Qt 6.4 sends a changed name or description with an object reference in place of the new
// text, which a screen reader (Orca 43) cannot present. Right in Qt 6.8.2 (measured), where
// the announcement below replaces the description anyway.
// Qt 6.4.2 sends variantForPath(path) as the new value, 6.8.2 the interface's text (sources
// compared). The Qt change was not found.
// Shown by atspi_test.py, Focus.test_the_result_is_announced_after_compute, and by
// orca_test.py, test_the_result_is_announced.
#define POWER_PRODUCT_QT_SENDS_PROPERTY_WITHOUT_TEXT (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// Before Qt 6.5 there is no selection interface, so the bridge offers a list no AT-SPI
// Selection. Guarded up to the release that brought QAccessibleSelectionInterface and the
// bridge's Selection for it (Qt 6.5's documentation: "Since: Qt 6.5"); 6.5 itself was never
// measured, 6.8.2 was.
// Mended by 9d16d5e224 "a11y: Add new QAccessibleSelectionInterface" (Qt 6.5.0's release
// notes); whether the bridge's Selection came with that change or after it was not found.
// Shown by atspi_test.py,
// Choosing.test_bases_chosen_through_selection_and_an_action_give_2_to_the_18.
#define POWER_PRODUCT_QT_LACKS_SELECTION (QT_VERSION < QT_VERSION_CHECK(6, 5, 0))
// Before Qt 6.8 an object has no attributes of its own to give a screen reader (a list item's
// place in its list, for one), and Orca 48 counts only the items it takes for shown: "5 items".
// Guarded up to the release whose accessible interfaces give attributes
// (QAccessibleAttributesInterface, "Since: Qt 6.8"), measured on 6.8.2.
// Mended by fb5ffe86268 "a11y: Add new QAccessibleAttributesInterface" (Qt 6.8.0's release
// notes, which list QTBUG-119057 among its fixes); the 6.8.2 bridge answers GetAttributes from
// it.
// Shown by atspi_test.py, Tree.test_lists_tell_their_item_count_and_each_items_place, and
// orca_test.py, test_entering_a_list_names_its_chosen_base_and_its_six_items.
#define POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// Before Qt 6.8 there is no announcement event: a screen reader is told through the focused
// control's description instead. Guarded up to the release that brought
// QAccessibleAnnouncementEvent ("Since: Qt 6.8"), measured on 6.8.2.
// Mended by 010952a55ee, which Qt 6.8.0's release notes give as "a11y: Added new
// QAccessibleAnnouncementEvent"; the 6.8.2 bridge sends it as an AT-SPI announcement.
// Shown by accessibility_test.cpp, clicksAreAnnounced, and atspi_test.py,
// Focus.test_the_result_is_announced_after_compute.
#define POWER_PRODUCT_QT_LACKS_ANNOUNCEMENT (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
//
// A fault that came with a newer Qt, so its version guard runs the other way: from the first
// release measured with it on, with no Qt yet that is free of it.
//
// From Qt 6.8 (measured on 6.8.2; 6.5 to 6.7 not measured) the bridge warns on standard error
// of what a screen reader asks and it cannot handle, once for each: a subscription to
// window:destroy, which it does not know (Orca 48 makes one for every script it starts), a
// question about an object already gone, and a text event of its own for an interface not yet
// valid (a message box setting its texts). None of it is the program's to mend, and none
// tells a pupil anything.
// Qt 6.4.2 writes the same messages with qCDebug, 6.8.2 with qCWarning (sources compared). The
// Qt change was not found.
// Shown by orca_test.py, test_the_overflow_report_is_spoken_whole_each_time_and_the_window_goes_on.
#define POWER_PRODUCT_QT_WARNS_OF_SCREEN_READER_REQUESTS (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))
//
// Faults still seen on Qt 6.8.2, so without a version guard, answered by the program's own
// interfaces:
// - a plain top-level widget is a "filler" to a screen reader, not a frame (accessible_window);
//   shown by accessibility_test.cpp, windowIsAFrameOfTheShownControls, and atspi_test.py,
//   Tree.test_window_is_a_frame_named_by_its_caption;
// - a control never shown is still in the tree and its events reach the screen reader
//   (accessible_window, and the event correction in accessibility.cpp); shown by
//   atspi_test.py, Tree.test_never_shown_box_is_not_exposed;
// - a line edit reports an empty attribute run at every offset, so a screen reader splits "18"
//   into "1" and "8" (accessible_text_box); shown by accessibility_test.cpp,
//   boxValueIsOneAttributeRun, and atspi_test.py, Editing.test_a_value_is_one_attribute_run;
// - EditableText rewrites a read-only text box (accessible_text_box); shown by
//   accessibility_test.cpp, readOnlyBoxesRefuseEveryEdit, and atspi_test.py,
//   Editing.test_read_only_boxes_refuse_edits;
// - a list's current item claims the focus wherever the keyboard focus is, and code changing
//   the current item moves the screen reader's focus (accessible_list, the event correction);
//   shown by accessibility_test.cpp, onlyTheKeyboardFocusIsFocused and
//   focusEnteringAListGoesToItsBase, and atspi_test.py,
//   Focus.test_focus_entering_a_list_goes_to_its_chosen_base;
// - a text box's selection changes are sent before its focus and after it has lost it, and a
//   screen reader speaks them as news (the event correction); shown by orca_test.py,
//   test_each_box_is_heard_once_and_no_selection_news;
// - a dialog's default button gives its accelerator, "Enter", bare as the key of its focus
//   action, where a screen reader expects a mnemonic first, and Orca 48 says its last letter,
//   "r" (accessible_message_box_button, whose accelerator text is empty, from which the bridge
//   takes nothing); shown by atspi_test.py,
//   Report.test_the_reports_button_gives_no_key_name_for_a_mnemonic, and orca_test.py,
//   where-am-I on the message box;
//
// A screen reader's fault, not Qt's, which the program answers whatever the Qt, so without a
// version guard:
// - Orca 43 says "selection deleted" as typing replaces a text box's selected value: it takes
//   the removal of the selected text, which Qt sends before the insertion of what was typed,
//   for a deletion of the selection (the held removal in accessibility.cpp, which sends the
//   insertion first); shown by orca_test.py, test_each_box_is_heard_once_and_no_selection_news
//   and test_typing_over_a_selected_value_speaks_only_the_digits, under Orca 43.
