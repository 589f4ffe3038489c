#include "support/ApertiumServer.h"

#include "addin/translate/LsApyEngine.h"

#include <filesystem>
#include <stdexcept>

namespace {

constexpr std::chrono::seconds StartLimit{60};

}  // namespace

// What the translator asks before it starts its own engine, and the pair
// the tests translate with.
bool ApertiumServer::Installed() {
    return TApyEngine::Installed() &&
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
