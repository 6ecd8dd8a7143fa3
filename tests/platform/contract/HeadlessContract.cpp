// The headless backend under the platform contract.
#include "platform/headless/HeadlessPlatform.h"
#include "tests/platform/contract/ContractBackend.h"

namespace spanly {
namespace {

class HeadlessContract final : public ContractBackend {
  public:
    // A box stays open until its user closes it, as on a real system.
    HeadlessContract() { platform_.SetMessageBoxPolicy(MessageBoxPolicy::Manual); }

    Platform& Get() override { return platform_; }
    void LetTimePass(int) override { platform_.WaitMessage(); }
    void ChangeSettings() override { platform_.ChangeSettings(); }
    void EndSession() override { platform_.EndSession(); }

  private:
    HeadlessPlatform platform_;
};

}  // namespace

std::unique_ptr<ContractBackend> MakeContractBackend() {
    return std::make_unique<HeadlessContract>();
}

}  // namespace spanly
