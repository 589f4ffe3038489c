#include "support/ApertiumServer.h"

#include "addin/translate/LsApyEngine.h"

#include <filesystem>
#include <stdexcept>

namespace {

const char* const Program = "/usr/bin/apertium-apy";
constexpr std::chrono::seconds StartLimit{60};

}  // namespace

bool ApertiumServer::Installed() {
    return std::filesystem::exists(Program) &&
           std::filesystem::exists(std::filesystem::path(LsApyEngine::PairsFolder) /
                                   "eng-spa.mode");
}

ApertiumServer::ApertiumServer() : FEngine(std::make_unique<TApyEngine>(LS_APY_LAUNCHER)) {
    if (!FEngine->WaitUntilReady(StartLimit)) {
        throw std::runtime_error("apertium-apy did not come up at " + FEngine->Address());
    }
}

ApertiumServer::~ApertiumServer() = default;

std::string ApertiumServer::Address() const {
    return FEngine->Address();
}
