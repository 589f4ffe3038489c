#pragma once
// A Delphi 2007 host started with files, as from its command line, in a
// test folder and a registry of its own, its message boxes recorded; and
// what a person does to its tabs.

#include "host/EditorPage.h"
#include "host/MainWindow.h"
#include "platform/vcl/Dialogs.h"
#include "support/TemporaryFolder.h"
#include "tests/host/HostFixture.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <vector>

class HostWindowTest : public testing::Test {
protected:
    ~HostWindowTest() override { Dialogs::SetOpenDialogHook(nullptr); }

    // A file of the test's folder with these bytes; its full name as the
    // file system has it.
    QString Put(const QString& name, const std::string& bytes) const {
        const std::filesystem::path path = Folder.Path() / name.toStdString();
        TemporaryFolder::Put(path, bytes);
        return QString::fromStdString(path.string());
    }
    QString PathOf(const QString& name) const {
        return QString::fromStdString((Folder.Path() / name.toStdString()).string());
    }
    static std::string Contents(const QString& path) {
        return TemporaryFolder::Contents(path.toStdString());
    }

    void Start(std::vector<QString> files) {
        THostOptions options;
        options.Files = std::move(files);
        Host = std::make_unique<TIdeHost>(options);
        Host->Start();
    }
    TMainWindow& Window() { return Host->Window(); }
    TEditorPage* Page() { return Window().CurrentPage(); }
    TEditorPage* PageAt(int index) {
        return static_cast<TEditorPage*>(Window().EditorTabs()->widget(index));
    }
    QStringList TabTexts() {
        QStringList texts;
        for (int index = 0; index < Window().EditorTabs()->count(); ++index) {
            texts << Window().EditorTabs()->tabText(index);
        }
        return texts;
    }
    void Click(const std::string& fileCommand) {
        FileCommand(Window(), fileCommand)->Action()->trigger();
    }
    // As the keyboard delivers it, so that the keymap and shortcuts take part.
    void Press(TEditorPage* page, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        Window().show();
        QApplication::setActiveWindow(&Window());
        Window().EditorTabs()->setCurrentWidget(page);
        page->setFocus();
        QTest::keyClick(page, key, modifiers);
    }
    void Type(TEditorPage* page, const char* text) {
        Window().EditorTabs()->setCurrentWidget(page);
        page->setFocus();
        QTest::keyClicks(page, text);
    }

    TempHive Hive;
    MessageBoxRecorder Recorder;
    TemporaryFolder Folder;
    std::unique_ptr<TIdeHost> Host;
};
