#include "engine/platform/AdNetwork.hpp"

namespace tp {
namespace {
std::unique_ptr<AdNetwork>& slot() {
    static std::unique_ptr<AdNetwork> n = std::make_unique<NullAdNetwork>();
    return n;
}
} // namespace

AdNetwork& AdNetwork::Get() {
    return *slot();
}
void AdNetwork::Set(std::unique_ptr<AdNetwork> network) {
    slot() = network ? std::move(network) : std::make_unique<NullAdNetwork>();
}

} // namespace tp
