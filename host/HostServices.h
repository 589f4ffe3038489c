#pragma once
// The services object the host hands to experts as BorlandIDEServices.

#include "host/HostObject.h"
#include "host/Keymap.h"
#include "platform/ota/ToolsAPI.h"

class TMainMenu;

class THostServices : public THostObject<INTAServices, IOTAServices, IOTAKeyboardServices> {
public:
    THostServices(IdeVersion version, TMainMenu* mainMenu, HWND mainWindow)
        : THostObject<INTAServices, IOTAServices, IOTAKeyboardServices>(version),
          FMainMenu(mainMenu),
          FMainWindow(mainWindow),
          FKeymap(version) {}

    TMainMenu* GetMainMenu() override { return FMainMenu; }
    HWND GetParentHandle() override { return FMainWindow; }
    int AddKeyboardBinding(IOTAKeyboardBinding* binding) override {
        return FKeymap.AddKeyboardBinding(binding);
    }
    void RemoveKeyboardBinding(int bindingIndex) override {
        FKeymap.RemoveKeyboardBinding(bindingIndex);
    }

    TKeymap& Keymap() { return FKeymap; }

private:
    TMainMenu* FMainMenu;
    HWND FMainWindow;
    TKeymap FKeymap;
};
