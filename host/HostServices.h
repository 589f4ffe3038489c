/*
 * Joins the host's parts into one object that answers eight service interfaces. Menu, window
 * handle and saving go to the main window; key bindings, modules, gallery categories and messages
 * go to the member that keeps their state. Questions about the top buffer or view are worked out
 * from the IDE version and the main window. The version given at construction is shared by the
 * base and the members that need it.
 */
#pragma once
// The services object the host hands to experts as BorlandIDEServices.

#include "host/Gallery.h"
#include "host/HostEditor.h"
#include "host/HostMessages.h"
#include "host/HostModules.h"
#include "host/HostObject.h"
#include "host/Keymap.h"
#include "host/MainWindow.h"
#include "platform/ota/Editors.h"
#include "platform/ota/Messages.h"
#include "platform/ota/Modules.h"
#include "platform/ota/Repository.h"
#include "platform/ota/ToolsAPI.h"

using THostServicesBase = THostObject<INTAServices, IOTAServices, IOTAKeyboardServices,
                                      IOTAModuleServices, IOTAGalleryCategoryManager,
                                      IOTAEditorServices, IOTAMessageServices, IOTAActionServices>;

// Holds its helpers by value, so they live exactly as long as the services object, but only
// borrows the main window, which TIdeHost owns and destroys later.
class THostServices : public THostServicesBase {
public:
    // The window must not be null: it is dereferenced here for FModules and FMessages, and the
    // methods below use it unchecked.
    THostServices(IdeVersion version, TMainWindow* mainWindow)
        : THostServicesBase(version),
          FMainWindow(mainWindow),
          FKeymap(version),
          FModules(version, *mainWindow),
          FGallery(version),
          FMessages(version, *mainWindow) {}

    TMainMenu* GetMainMenu() override { return FMainWindow->MainMenu(); }
    HWND GetParentHandle() override { return FMainWindow; }
    // The index returned is what RemoveKeyboardBinding expects. Indexes start at 0 and are not
    // reused: after 0 is removed, the next binding gets 1.
    int AddKeyboardBinding(IOTAKeyboardBinding* binding) override {
        return FKeymap.AddKeyboardBinding(binding);
    }
    void RemoveKeyboardBinding(int bindingIndex) override {
        FKeymap.RemoveKeyboardBinding(bindingIndex);
    }
    IPtr<IOTAModule> CreateModule(IOTACreator* creator) override {
        return FModules.CreateModule(creator);
    }
    // At least 1, since the project group is a module from the start.
    int GetModuleCount() override { return FModules.GetModuleCount(); }
    IPtr<IOTAModule> GetModule(int index) override { return FModules.GetModule(index); }
    bool SaveAll() override { return FMainWindow->SaveAll(); }
    // Answered by the Delphi 2007 host only.
    IPtr<IOTAGalleryCategory> FindCategory(const std::string& idString) override {
        return FGallery.FindCategory(idString);
    }
    IPtr<IOTAEditBuffer> GetTopBuffer() override {
        return HostEditor::TopBuffer(Version(), FMainWindow);
    }
    IPtr<IOTAEditView> GetTopView() override { return HostEditor::TopView(Version(), FMainWindow); }
    IPtr<IOTAMessageGroup> AddMessageGroup(const std::string& groupName) override {
        return FMessages.AddMessageGroup(groupName);
    }
    void AddTitleMessage(const std::string& messageStr, IOTAMessageGroup* group) override {
        FMessages.AddTitleMessage(messageStr, group);
    }
    void AddToolMessage(const std::string& fileName, const std::string& messageStr,
                        const std::string& prefixStr, int lineNumber, int columnNumber,
                        IOTAMessageGroup* group) override {
        FMessages.AddToolMessage(fileName, messageStr, prefixStr, lineNumber, columnNumber, group);
    }
    void ClearToolMessages(IOTAMessageGroup* group) override { FMessages.ClearToolMessages(group); }
    void ShowMessageView(IOTAMessageGroup* group) override { FMessages.ShowMessageView(group); }
    bool OpenFile(const std::string& fileName) override { return FMessages.OpenFile(fileName); }

    TKeymap& Keymap() { return FKeymap; }
    TModules& Modules() { return FModules; }

private:
    TMainWindow* FMainWindow;
    // Destroying the keymap releases the bindings experts left registered.
    TKeymap FKeymap;
    TModules FModules;
    TGallery FGallery;
    THostMessages FMessages;
};
