#pragma once
// The hotkey field: holds one key combination, which the user sets by
// pressing it, the way the Windows hotkey control does. It shows the
// combination in the text form the configuration stores.

#include "platform/vcl/ShortCut.h"

#include <QLineEdit>

class THotKey : public QLineEdit {
    Q_OBJECT

public:
    explicit THotKey(QWidget* parent = nullptr);

    // 0 when the field holds no key.
    TShortCut HotKey() const { return FHotKey; }
    void SetHotKey(TShortCut hotKey);

signals:
    // The value changed, by a key press or by SetHotKey.
    void Changed();
    // The focus moved from the field to another control of its window.
    void Exited();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TShortCut FHotKey = 0;
};
