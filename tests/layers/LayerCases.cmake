# Trees the layer check is tried on. The includer defines layer_fault() first.
#
# The allowed tree: one header per folder, each including what its layer may
# see, spelled every way the compiler accepts. Each entry is
# "path|line|line...".
set(allowed_tree
    "platform/rtl/SysUtils.h|#include <string>"
    "platform/winapi/CodePage.h|#include \"platform/rtl/SysUtils.h\"|#include <QString>"
    "platform/vcl/Forms.h|#include \"platform/winapi/CodePage.h\"|#include <QWidget>"
    "platform/xml/NativeXml.h|#include \"platform/winapi/CodePage.h\""
    "platform/net/Http.h|#include \"platform/rtl/SysUtils.h\"|#include \"platform/winapi/CodePage.h\""
    "platform/ota/ToolsAPI.h|#include \"platform/vcl/Forms.h\""
    "addin/ide/BuildProfile.h"
    "addin/ide/IdeServices.h|#include \"BuildProfile.h\"|#include \"platform/ota/ToolsAPI.h\""
    "addin/core/IdeToolEditor.h"
    "addin/core/LsToolsMenu.h|#include \"addin/ide/IdeServices.h\"|#include \"addin/outtools/LsFrmOutTools.h\"|#include \"addin/encrypt/LsFormEncrpt.h\"|#include \"addin/translate/LsFrmTranslate.h\"|#include \"addin/wizard/SdkWizard.h\""
    "addin/outtools/ExternalTool.h|// #include \"host/HostServices.h\"|#include \"platform/rtl/SysUtils.h\""
    "addin/outtools/ToolsConfig.h|#include \"ExternalTool.h\"|#include \"../ide/BuildProfile.h\""
    "addin/outtools/LsFrmOutTools.h|#include \"ToolsConfig.h\"|#include \"platform/vcl/Forms.h\"|#include <QDialog>"
    "addin/encrypt/DES.h|#include <platform/rtl/SysUtils.h>"
    "addin/encrypt/LsFormEncrpt.h|#include \"DES.h\"|#include <QWidget>"
    "addin/translate/LsFrmTranslate.h|#include \"platform/net/Http.h\"|#include \"addin/ide/BuildProfile.h\""
    "addin/wizard/SdkWizard.h|#include \"addin/ide/IdeServices.h\""
    "host/HostServices.h|#include \"platform/ota/ToolsAPI.h\""
    "setup/KnownIdes.h|#include \"platform/winapi/CodePage.h\""
    "tests/support/TempDir.h"
)

# Lines a careless reader of the file would split or join, so that the fault's
# line number shows the include was found where the compiler finds it.
set(fault_preamble
    "#pragma once\nstatic const char* const kSample[] = {\"a;b\", \"c\\\\d\"};  // [\n")
set(fault_line 3)

# Each forbidden include: its name, the file it is added to (a new file of the
# allowed tree), the include as written, and what the fault must say.
layer_fault(HostFromToolsManager addin/outtools/ToolRunner.cpp
    "#include \"host/HostServices.h\""
    "reaches host, which addin/outtools may not include")
layer_fault(AddinFromSetup setup/FrmSetUp.cpp
    "#include \"addin/core/LsToolsMenu.h\""
    "reaches addin/core, which setup may not include")
layer_fault(HostFromSetup setup/main.cpp
    "#include \"host/HostServices.h\""
    "reaches host, which setup may not include")
layer_fault(TestsRootFromSetup setup/SetUpCommandLine.cpp
    "#include \"support/TempDir.h\""
    "reaches tests/support, which setup may not include")
layer_fault(AddinFromHost host/MainWindow.cpp
    "#include \"addin/ide/IdeServices.h\""
    "reaches addin/ide, which host may not include")
layer_fault(RelativePathUp addin/outtools/LsFrmOutTools.cpp
    "#include \"../core/LsToolsMenu.h\""
    "reaches addin/core, which addin/outtools may not include")
layer_fault(BlanksAfterHash addin/encrypt/LsFormEncrpt.cpp
    "#  include \"addin/core/LsToolsMenu.h\""
    "reaches addin/core, which addin/encrypt may not include")
layer_fault(IndentedWithTab addin/translate/LsFrmTranslate.cpp
    "  #\tinclude \"addin/core/LsToolsMenu.h\""
    "reaches addin/core, which addin/translate may not include")
layer_fault(AngleBracketsToSibling addin/translate/LsApertium.cpp
    "#include <addin/outtools/ToolsConfig.h>"
    "reaches addin/outtools, which addin/translate may not include")
layer_fault(CoreFromWizard addin/wizard/SdkSource.cpp
    "#include \"addin/core/IdeToolEditor.h\""
    "reaches addin/core, which addin/wizard may not include")
layer_fault(TopFromAddinBase addin/ide/IdeServices.cpp
    "#include \"addin/core/LsToolsMenu.h\""
    "reaches addin/core, which addin/ide may not include")
layer_fault(AddinFromPlatform platform/vcl/Forms.cpp
    "#include \"addin/ide/IdeServices.h\""
    "reaches addin/ide, which platform/vcl may not include")
layer_fault(OtaFromXml platform/xml/NativeXml.cpp
    "#include \"platform/ota/ToolsAPI.h\""
    "reaches platform/ota, which platform/xml may not include")
layer_fault(NetFromOta platform/ota/ToolsAPI.cpp
    "#include \"platform/net/Http.h\""
    "reaches platform/net, which platform/ota may not include")
layer_fault(VclFromWinapi platform/winapi/Registry.cpp
    "#include \"platform/vcl/Forms.h\""
    "reaches platform/vcl, which platform/winapi may not include")
layer_fault(WinapiFromRtl platform/rtl/SysUtils.cpp
    "#include \"platform/winapi/CodePage.h\""
    "reaches platform/winapi, which platform/rtl may not include (it sees nothing else")
layer_fault(QtInRtl platform/rtl/Utf8.cpp
    "#include <QString>"
    "is Qt, and platform/rtl/Utf8.cpp stays Qt-free")
layer_fault(QtInToolsModel addin/outtools/ToolLaunch.h
    "#include <QString>"
    "is Qt, and addin/outtools/ToolLaunch.h stays Qt-free")
layer_fault(QtInCipher addin/encrypt/AES.cpp
    "#include <QByteArray>"
    "is Qt, and addin/encrypt/AES.cpp stays Qt-free")
layer_fault(QtThroughPlatformHeader addin/outtools/ToolsConfig.cpp
    "#include \"platform/winapi/CodePage.h\""
    "brings in Qt (<QString> in platform/winapi/CodePage.h), and addin/outtools/ToolsConfig.cpp")
layer_fault(QtTwoHeadersDown addin/outtools/ExternalTool.cpp
    "#include \"platform/xml/NativeXml.h\""
    "brings in Qt (<QString> in platform/winapi/CodePage.h), and addin/outtools/ExternalTool.cpp")
layer_fault(QtThroughOwnFolder addin/encrypt/EncryptMethods.cpp
    "#include \"LsFormEncrpt.h\""
    "brings in Qt (<QWidget> in addin/encrypt/LsFormEncrpt.h)")
