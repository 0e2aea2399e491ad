// The setup wizard at start-up: a first start opens it one second after the load, a later
// start does not.
#include "ProgramStartFixture.h"

#include "shell/clsRegistryAccess.h"

namespace {

class WizardAtStart : public ProgramStartFixture
{};

TEST_F(WizardAtStart, AFirstStartOpensItAfterOneSecondAndASecondStartDoesNot)
{
    start();
    ASSERT_TRUE(form->RunWizard_Timer.isEnabled());
    EXPECT_EQ(form->RunWizard_Timer.interval(), 1000);
    EXPECT_EQ(frmWizard::instance(), nullptr) << "not before its second has passed";
    services.clock.advanceMs(1000);
    form->RunWizard_Timer.fire();
    ASSERT_NE(frmWizard::instance(), nullptr);
    EXPECT_TRUE(frmWizard::instance()->isVisible());
    EXPECT_FALSE(form->RunWizard_Timer.isEnabled());
    EXPECT_TRUE(form->DisableAutoHide_Method());

    frmWizard::instance()->close();
    form->Form_Unload();
    clsRegistryAccess reg;
    EXPECT_EQ(reg.ReadDWORD(Settings::kUserKey, "First Time", 7), 0);

    stop();
    start();
    EXPECT_FALSE(form->RunWizard_Timer.isEnabled());
    EXPECT_EQ(frmWizard::instance(), nullptr);
}

} // namespace
