#include "addin/outtools/ExternalTool.h"

#include "platform/xml/NativeXml.h"

TShortCut TExternalTool::Key() const {
    return Menus::TextToShortCut(ShortCut);
}

TExternalTool TExternalTool::ReadFrom(const TXmlNode& element) {
    return {element.ReadAttributeString("ToolName"), element.ReadAttributeString("ToolPath"),
            element.ReadAttributeString("ShortCut")};
}

void TExternalTool::WriteInto(TXmlNode& element) const {
    element.WriteAttributeString("ToolName", Name);
    element.WriteAttributeString("ToolPath", Path);
    element.WriteAttributeString("ShortCut", ShortCut);
}

void TExternalTool::WriteNameAndKeyInto(TXmlNode& element) const {
    element.WriteAttributeString("ToolName", Name);
    element.WriteAttributeString("ShortCut", ShortCut);
}
