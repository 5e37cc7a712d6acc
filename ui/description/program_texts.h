// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own messages, beside the window's description that holds the rest of what
// the pupil reads, so that a change of wording is made here and nowhere else. What the form's
// logic gives the window (the spoken equation's pieces, the announcements, the error's message
// box) is UTF-16 (char16_t), as the calculation's texts are; what only the desktop's start-up
// shows is UTF-8 (char). A "%N" is filled in where the message is given.

namespace ui {

// Spoken after "Изчисли", the equation computed, in these pieces:
// "8 на степен 2, по 16 на степен 3, е равно на 2 на степен 18".
inline constexpr char16_t kToThePower[] = u" на степен ";
inline constexpr char16_t kTimes[] = u", по ";
inline constexpr char16_t kEquals[] = u", е равно на ";

// A screen reader's description of the action that chooses a base in a list.
inline constexpr char kChooseBaseAction[] = "Избира основата";

// Spoken after "Изчисти".
inline constexpr char16_t kClearedAnnouncement[] = u"Въведените данни и резултатите са изтрити";

// The message box of the overflow that left a click handler; %1 is the run-time error's number.
inline constexpr char16_t kOverflowMessage[] = u"Грешка по време на изпълнение '%1':\n\nПрепълване";

// Its one button. The desktop's toolkit gives its own button the same word, from its Bulgarian
// texts; the web page's message box is the page's own.
inline constexpr char kErrorMessageButton[] = "Добре";

// The line on standard error when no window system could be reached.
inline constexpr char kNoDisplayLine[] =
    "power-product: няма графичен дисплей (X11 или Wayland), на който да се отвори прозорецът";

// On Windows, the message box when the program's folder has lost the file (%1, its full path)
// that the toolkit needs to show any window at all.
inline constexpr char kMissingFileReport[] =
    "Програмата не може да се стартира: в папката ѝ липсва файлът\n%1\n\n"
    "Инсталирайте програмата отново, за да бъде възстановен.";

}  // namespace ui
