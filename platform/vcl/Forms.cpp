/*
 * Shows errors, runs modal dialogs and places new windows. HandleException rethrows the exception
 * in flight to learn its type and passes it to ShowException, which prefers an installed display
 * to the message box. ShowModal likewise yields to an installed hook. Cascade counts the steps
 * that fit on each axis, then takes the first place no open window of the class holds.
 */
#include "platform/vcl/Forms.h"

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/MessageBox.h"
#include "platform/winapi/WindowFrame.h"

#include <QApplication>
#include <QDialog>
#include <QPoint>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

TApplication TheApplication;
Forms::ShowModalHook TheShowModalHook;

// How many steps the window can take from `from` with its `extent` before
// it would pass `end`.
int Steps(int from, int extent, int end, int step) {
    // With from 100, extent 800, end 1000 and step 30, 100 pixels are left and 3 steps fit; a
    // window already past the end gets 0.
    return std::max(0, (end - from - extent) / step);
}

// Where the other open windows of the form's class are.
std::vector<QPoint> OpenPlaces(const QWidget& form) {
    std::vector<QPoint> places;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &form && other->isVisible() &&
            std::strcmp(other->metaObject()->className(), form.metaObject()->className()) == 0) {
            // For a top-level window pos() includes the frame, as move() does, so these points
            // compare exactly with the cascade's places.
            places.push_back(other->pos());
        }
    }
    return places;
}

}  // namespace

TApplication* const Application = &TheApplication;

void TApplication::ShowException(const std::exception& error) {
    if (FDisplay) {
        FDisplay(error.what());
        return;
    }
    MessageBoxA(nullptr, error.what(), FTitle.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception("Unknown error"));
    }
}

namespace Forms {

int ShowModal(QDialog& dialog) {
    if (TheShowModalHook) {
        return TheShowModalHook(dialog);
    }
    return dialog.exec();
}

ShowModalHook SetShowModalHook(ShowModalHook hook) {
    return std::exchange(TheShowModalHook, std::move(hook));
}

void Cascade(QWidget& form, const QPoint& designed) {
    const int step = WindowFrame::TitleBarHeight(form);
    const QSize outer = form.size().grownBy(WindowFrame::Margins(form));
    const QRect area = WindowFrame::AvailableArea(&form);
    // QRect::right() is the last column inside the area, so the exclusive end is one more.
    const int across = Steps(designed.x(), outer.width(), area.right() + 1, step);
    const int down = Steps(designed.y(), outer.height(), area.bottom() + 1, step);
    const int places = 1 + std::max(across, down);
    const auto place = [&](int n) {
        // The axis with less room stops at its limit while the other goes on: with across 3 and
        // down 1, place 3 is 3 steps right and 1 down.
        return designed + QPoint(std::min(n, across), std::min(n, down)) * step;
    };
    const std::vector<QPoint> open = OpenPlaces(form);
    int free = 0;
    while (free < places && std::find(open.begin(), open.end(), place(free)) != open.end()) {
        ++free;
    }
    form.move(place(free < places ? free : static_cast<int>(open.size()) % places));
}

}  // namespace Forms
