#pragma once
// Checks a control against the form's design: its place, its size where the
// design fixes one (0: sized by its text) and its ANSI text.

#include "platform/winapi/AnsiQString.h"

#include <gtest/gtest.h>
#include <QRect>
#include <QWidget>
#include <string>

inline std::string ControlText(const QWidget* control) {
    return ToAnsi(control->property("text").toString());
}

// `text` nullptr: the control shows no text of its own.
inline void ExpectDesigned(const QWidget* control, const QRect& geometry, const char* text) {
    const std::string name = control->objectName().toStdString();
    EXPECT_EQ(control->pos(), geometry.topLeft()) << name;
    if (geometry.width() > 0) {
        EXPECT_EQ(control->width(), geometry.width()) << name;
    }
    if (geometry.height() > 0) {
        EXPECT_EQ(control->height(), geometry.height()) << name;
    }
    if (text != nullptr) {
        EXPECT_EQ(ControlText(control), text) << name;
    }
}
