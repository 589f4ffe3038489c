#pragma once
// A multi-line edit box whose whole text is ANSI with lines separated by
// CR LF, as a Windows edit box gives and takes it; or, for windows that keep
// every character, the same whole text as Qt holds it.

#include <QPlainTextEdit>
#include <string>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);

    QString WholeText() const;
    void SetWholeText(const QString& text);
};
