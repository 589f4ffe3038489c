#pragma once
// Unit LsFrmTranslate: the translator window. A text, a source and a target
// language; translation or language detection by the translation client,
// in UTF-8 so that every language's characters go out and come back.
// Requests run on the window's worker: while one runs the window shows it,
// and "取消", Esc or closing the window cancels it. Translation needs the
// service the connectivity monitor watches, which is also awaited while the
// translator's own engine starts. Each window has its own client, worker
// and monitor, and frees itself when closed. Opened on the editor's
// selection, it writes a translation of that selection back over it.

#include "addin/translate/LsLanguagePairs.h"
#include "addin/translate/LsTranslateSettings.h"
#include "addin/translate/LsTranslateWorker.h"
#include "platform/vcl/Classes.h"

#include <QWidget>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class TLsCheckInternetConnect;
class TLsGoogleTranslate;
class TMemo;
class TResultBox;
class TStatusBar;
class TTranslatorSelection;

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
    // "替换": the result over the selection the window was opened with.
    QPushButton* Button4;
    TResultBox* Memo2;
    TStatusBar* StatusBar1;

    void FormCreate();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void ShowConnectionStatus(TObject* sender, bool isConnected);
    // The selection's text becomes the text to translate.
    void SetSelection(std::unique_ptr<TTranslatorSelection> selection);

    // The longest answer the result box takes, in bytes of UTF-8.
    static constexpr std::size_t MaxResultBytes = 2 * 1024 * 1024;
    // The result box breaks a longer line where it shows it, so laying it
    // out takes what one screen takes; the answer itself stays whole.
    static constexpr int ShownLineChars = 1000;

    // The result as the service gave it, where the box shows it unchanged;
    // else what the box holds now.
    QString ResultText() const;

    // Nil once the window has closed.
    TLsCheckInternetConnect* Monitor() const { return FCheckInternet; }
    TLsGoogleTranslate* Client() const { return FTranslate.get(); }
    // True while a request runs.
    bool Busy() const { return FBusy; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    // `ofSelection`: the job translates the selection's text.
    void StartJob(const char* status, TTranslateWorker::TJob job, bool ofSelection = false);
    void JobDone(const std::string& answer, std::exception_ptr error, bool ofSelection);
    void CancelJob();
    // Translates the source box into the target language.
    void Translate();
    void ShowAnswer(const std::string& utf8);
    // The result box cleared, and what went wrong in the status bar.
    void ShowError(const std::string& message);
    // What the service is called in a message.
    std::string ServiceName() const;
    void ShowStatus(const char* text, bool online);
    void ShowButtons();
    // Asks the engine for its pairs, once it serves.
    void ReadPairs();
    // Colours the target list by what the engine reaches from the source.
    void MarkTargets();
    // The rows a translation passes, from the source to the target.
    std::vector<int> Route() const;

    LsTranslateSettings::TService FService;
    TLsCheckInternetConnect* FCheckInternet = nullptr;
    std::unique_ptr<TLsGoogleTranslate> FTranslate;
    std::unique_ptr<TTranslateWorker> FWorker;
    // Apertium's pairs, read beside the requests; none for another service.
    std::unique_ptr<TTranslateWorker> FPairsWorker;
    TLanguagePairs FPairs;
    // What the status bar says after a translation through a third language.
    QString FPivotNote;
    bool FOnline = true;
    bool FBusy = false;
    bool FShowingError = false;
    std::unique_ptr<TTranslatorSelection> FSelection;
    // The result box holds a translation of the selection.
    bool FSelectionTranslated = false;
    // The panel's text between requests.
    QString FStatusText;
    // The last answer, and the result box's text made of it.
    QString FAnswer;
    QString FShownAnswer;
};
