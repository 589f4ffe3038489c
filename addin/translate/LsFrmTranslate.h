#pragma once
// Unit LsFrmTranslate: the translator window. A text, a source and a target
// language; translation or language detection by the translation client,
// in UTF-8 so that every language's characters go out and come back;
// the buttons usable only while the connectivity monitor reports a
// connection, and not while the translator's own engine starts. Each window
// has its own client and monitor, and frees itself when closed.

#include "platform/vcl/Classes.h"

#include <QWidget>
#include <cstddef>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class TLsCheckInternetConnect;
class TLsGoogleTranslate;
class TMemo;
class TStatusBar;

class TFormTranslate : public QWidget {
    Q_OBJECT

public:
    // Without owner the window is a top-level window of its own.
    explicit TFormTranslate(QWidget* owner = nullptr);
    ~TFormTranslate() override;

    TMemo* Memo1;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    QComboBox* ComboBox2;
    QPushButton* Button3;
    QPushButton* Button2;
    QPushButton* Button1;
    TMemo* Memo2;
    TStatusBar* StatusBar1;

    void FormCreate();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void ShowConnectionStatus(TObject* sender, bool isConnected);

    // The longest answer the result box takes, in bytes of UTF-8.
    static constexpr std::size_t MaxResultBytes = 256 * 1024;

    // Nil once the window has closed.
    TLsCheckInternetConnect* Monitor() const { return FCheckInternet; }
    TLsGoogleTranslate* Client() const { return FTranslate.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void ShowAnswer(const std::string& utf8);
    void ShowStatus(const char* text, bool buttonsEnabled);

    TLsCheckInternetConnect* FCheckInternet = nullptr;
    std::unique_ptr<TLsGoogleTranslate> FTranslate;
};
