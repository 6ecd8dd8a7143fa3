// The headless backend under the platform contract.
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/platform/contract/ContractBackend.h"

namespace spanly {
namespace {

class HeadlessContract final : public ContractBackend {
  public:
    // A box stays open until its user closes it, as on a real system.
    HeadlessContract() { driver_.SetMessageBoxPolicy(MessageBoxPolicy::Manual); }

    Platform& Get() override { return platform_; }
    void LetTimePass(int) override { platform_.Loop().WaitMessage(); }
    void ChangeSettings() override { driver_.ChangeSettings(); }
    void EndSession() override { driver_.EndSession(); }

  private:
    HeadlessPlatform platform_;
    HeadlessDriver driver_{platform_};
};

}  // namespace

std::unique_ptr<ContractBackend> MakeContractBackend() {
    return std::make_unique<HeadlessContract>();
}

}  // namespace spanly
