#pragma once
// Modules and their creation: the module services the add-in asks for a
// new project, the creator it hands them and the source file the creator
// makes. Operations are in their slot order (0 to 2 are IInterface's).

#include "platform/ota/ToolsAPI.h"

#include <string>

// Days since 30 December 1899; the time of day is the fraction.
using TDateTime = double;

// The creator types of projects.
inline constexpr const char* sApplication = "Application";
inline constexpr const char* sConsole = "Console";
inline constexpr const char* sLibrary = "Library";
inline constexpr const char* sPackage = "Package";

struct IOTAFile : IInterface {
    static constexpr InterfaceId IID{"IOTAFile", "{6E2AD9B0-F7F0-11D1-AB26-00C04FB16FB3}"};
    using Base = IInterface;

    virtual std::string GetSource() = 0;  // slot 3: ANSI text
    // slot 4: when the file was last saved; -1 for one never saved.
    virtual TDateTime GetAge() = 0;
};

struct IOTAModule : IInterface {
    static constexpr InterfaceId IID{"IOTAModule", "{916488EA-545E-410C-BCE0-CC7F42A8D8C7}",
                                     "{70F015DE-8FA4-4C7D-BFF8-210D472D9C43}"};
    using Base = IInterface;

    virtual std::string GetFileName() = 0;  // slot 3: ANSI
};

struct IOTAProject : IOTAModule {
    static constexpr InterfaceId IID{"IOTAProject", "{61B8D8EC-FF39-415B-8116-12EBC63C0B36}",
                                     "{8CF30411-AE5E-4D05-A01E-62F0DAA9931C}"};
    using Base = IOTAModule;
};

struct IOTAProjectGroup : IOTAModule {
    static constexpr InterfaceId IID{"IOTAProjectGroup", "{F17A7BCB-E07D-11D1-AB0B-00C04FB16FB3}"};
    using Base = IOTAModule;

    virtual int GetProjectCount() = 0;                    // slot 4
    virtual IPtr<IOTAProject> GetProject(int index) = 0;  // slot 5
};

struct IOTACreator : IInterface {
    static constexpr InterfaceId IID{"IOTACreator", "{6EDB9B9E-F57A-11D1-AB23-00C04FB16FB3}"};
    using Base = IInterface;

    virtual std::string GetCreatorType() = 0;  // slot 3
    virtual bool GetExisting() = 0;            // slot 4
    virtual std::string GetFileSystem() = 0;   // slot 5
    virtual IPtr<IOTAModule> GetOwner() = 0;   // slot 6: nil for none
    virtual bool GetUnnamed() = 0;             // slot 7
};

struct IOTAProjectCreator : IOTACreator {
    static constexpr InterfaceId IID{"IOTAProjectCreator",
                                     "{6EDB9B9D-F57A-11D1-AB23-00C04FB16FB3}"};
    using Base = IOTACreator;

    virtual std::string GetFileName() = 0;        // slot 8
    virtual std::string GetOptionFileName() = 0;  // slot 9
    virtual bool GetShowSource() = 0;             // slot 10
    virtual void NewDefaultModule() = 0;          // slot 11
    // slot 12: nil for none.
    virtual IPtr<IOTAFile> NewOptionSource(const std::string& projectName) = 0;
    virtual void NewProjectResource(IOTAProject* project) = 0;  // slot 13
    // slot 14: the project's source; nil for none.
    virtual IPtr<IOTAFile> NewProjectSource(const std::string& projectName) = 0;
};

struct IOTAProjectCreator50 : IOTAProjectCreator {
    static constexpr InterfaceId IID{"IOTAProjectCreator50",
                                     "{64312F82-62F3-48E9-BAF6-B03DF450312A}"};
    using Base = IOTAProjectCreator;

    virtual void NewDefaultProjectModule(IOTAProject* project) = 0;  // slot 15
};

struct IOTAProjectCreator80 : IOTAProjectCreator50 {
    static constexpr InterfaceId IID =
        InterfaceId::Since2007("IOTAProjectCreator80", "{9A1D6AF5-84FA-481C-A446-746D9A50F53E}");
    using Base = IOTAProjectCreator50;

    virtual std::string GetProjectPersonality() = 0;  // slot 16
};

struct IOTAModuleServices : IInterface {
    static constexpr InterfaceId IID{"IOTAModuleServices", "{F17A7BCD-E07D-11D1-AB0B-00C04FB16FB3}",
                                     "{55A5E848-27FB-4880-8E7C-7F05A9802482}"};
    using Base = IInterface;

    LS_RESERVED_SLOT(3)
    LS_RESERVED_SLOT(4)
    // slot 5: creates the module the creator describes and opens it; the
    // services keep a reference to the creator while they create.
    virtual IPtr<IOTAModule> CreateModule(IOTACreator* creator) = 0;
    LS_RESERVED_SLOT(6)
    LS_RESERVED_SLOT(7)
    LS_RESERVED_SLOT(8)
    LS_RESERVED_SLOT(9)
    virtual int GetModuleCount() = 0;                   // slot 10
    virtual IPtr<IOTAModule> GetModule(int index) = 0;  // slot 11: in opening order
    // slot 12: saves every changed file of the editor, asking for a file
    // where one has none. False when the user declined one; raises when
    // writing fails.
    virtual bool SaveAll() = 0;
};
