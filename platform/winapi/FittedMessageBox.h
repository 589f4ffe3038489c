#pragma once
// A QMessageBox laid out for any text: lines wider than the box break at a
// word or, where a word alone is too wide, anywhere; the box grows with its
// text up to the available area of its owner's screen (the primary screen's
// without an owner), frame included, and a text taller than that scrolls
// inside it, above buttons that stay in view. QMessageBox's own label sizes
// itself for breaks between words only and cuts off what breaks elsewhere,
// and it grows past the screen.

#include <QMessageBox>

class QTextEdit;

class TFittedMessageBox : public QMessageBox {
public:
    TFittedMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner);

    // Where the text shows. It holds the text as given, with each line
    // break (CR LF, LF or CR) read as one; text() gives it unchanged.
    QTextEdit* TextView() const { return FTextView; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Fit();
    void Place();

    QTextEdit* FTextView;
};
