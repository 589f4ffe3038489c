#pragma once
// Unit LsFormEncrpt: the string encryption tool window. Encrypts a text with
// DES, AES, Base64 or our own cipher, shows the cipher text and a line of
// Pascal source that decrypts it in the developer's own program, decrypts it
// again for checking and copies the line to the clipboard.

#include "addin/encrypt/EncryptMethods.h"

#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TLsFrmEncrypt : public QWidget {
    Q_OBJECT

public:
    // Without owner the window is a top-level window of its own.
    explicit TLsFrmEncrypt(QWidget* owner = nullptr);

    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* Label3;
    QLineEdit* Edit2;
    QLabel* Label4;
    QLineEdit* Edit3;
    QLabel* Label5;
    QPushButton* Button3;
    QLineEdit* Edit4;
    QLabel* Label6;
    QLineEdit* Edit5;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    // `key` is the typed character as ANSI bytes; cleared when refused.
    void Edit1KeyPress(std::string& key);
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void ShowCipher(const std::string& cipher, const std::string& codeLine);
    // Nothing while no method is selected.
    const EncryptMethods::TEncryptMethod* SelectedMethod() const;
    std::string& KeptKey(const EncryptMethods::TEncryptMethod& method);

    void Encrypt();
    void Decrypt();
    void CopyCodeLine();
    // `key` is cleared when the key field is full.
    void LimitKeyLength(std::string& key);

    // Per method that keeps its key (our own cipher: the custom key), the key
    // of its last encryption in this window.
    std::vector<std::string> KeptKeys = std::vector<std::string>(EncryptMethods::Methods.size());
    // The last encryption's results, which Edit3 and Edit4 only show.
    std::string FCipher;
    std::string FCodeLine;
};
