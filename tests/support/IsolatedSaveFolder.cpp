// No test may read or write the player's real saves: the whole test program saves into a fresh folder.
#include <gtest/gtest.h>

#include "engine/save/SaveFileStore.hpp"
#include "tests/platform/TempFolder.hpp"

namespace tp {
namespace {

class IsolatedSaveFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        folder_ = std::make_unique<test::TempFolder>();
        SaveFileStore::Shared().SetFolder(*folder_ / "saves");
    }
    void TearDown() override { folder_.reset(); }

  private:
    std::unique_ptr<test::TempFolder> folder_;
};

[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new IsolatedSaveFolder);

} // namespace
} // namespace tp
