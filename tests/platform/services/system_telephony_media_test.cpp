// The system, telephony and removable-media services: their fakes record what was asked, in order; the real ones
// are called where that is harmless (reading settings, a missing library, a drive that does not exist).
#include "platform/services/recording_fakes.h"
#include "platform/services/service_errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

TEST(RecordingSystem, KeepsSettingsAndRecordsActionsInOrder)
{
    TRecordingSystem system;
    TScopedSystemService installed(system);
    SystemService().SetScreenSaverActive(true);
    SystemService().SetScreenSaverTimeout(300);
    SystemService().StartScreenSaver(nullptr);
    SystemService().Beep(MB_ICONEXCLAMATION);
    system.SetExitSessionError(ERROR_PRIVILEGE_NOT_HELD);
    EXPECT_EQ(SystemService().ExitSession(EWX_SHUTDOWN), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
    system.SetKeyToggled(VK_NUMLOCK, true);

    EXPECT_TRUE(SystemService().ScreenSaverActive());
    EXPECT_EQ(SystemService().ScreenSaverTimeout(), 300);
    EXPECT_TRUE(SystemService().KeyToggled(VK_NUMLOCK));
    EXPECT_FALSE(SystemService().KeyToggled(VK_CAPITAL));
    EXPECT_THAT(system.Calls(), ElementsAre("SetScreenSaverActive 1", "SetScreenSaverTimeout 300", "StartScreenSaver",
                                            "Beep 0x30", "ExitSession 0x1"));
}

TEST(RecordingSystem, TheRealSystemAnswersItsQuestions)
{
    TSystemService& real = SystemService(); // nothing installed: the system itself
    const NONCLIENTMETRICSW m = real.NonClientMetrics();
    EXPECT_GT(m.iCaptionHeight, 0);
    EXPECT_GT(m.iMenuHeight, 0);
    EXPECT_GE(real.ScreenSaverTimeout(), 0);
    (void)real.GradientCaptions();
    const bool caps = real.KeyToggled(VK_CAPITAL);
    EXPECT_EQ(caps, (GetKeyState(VK_CAPITAL) & 1) != 0);
}

TEST(Telephony, FakeRecordsTheFourArgumentsCutTo255Characters)
{
    TRecordingTelephony phone;
    TScopedTelephonyService installed(phone);
    TelephonyService().RequestMakeCall("0601123456", "", "Novák", "");
    TelephonyService().RequestMakeCall("", "", "", ""); // an empty number is still asked for
    const std::string longNumber(300, '5');
    TelephonyService().RequestMakeCall(longNumber, "", "", "");
    ASSERT_EQ(phone.Calls().size(), 3u);
    EXPECT_EQ(phone.Calls()[0], (TRecordingTelephony::TCall{"0601123456", "", "Novák", ""}));
    EXPECT_EQ(phone.Calls()[1], (TRecordingTelephony::TCall{}));
    EXPECT_EQ(phone.Calls()[2].DestAddress, std::string(255, '5'));
}

TEST(Telephony, MissingServiceAndRefusalsAreCzechMessages)
{
    // The real loader on a library that is not there.
    TTapiTelephony absent(L"chybi_tapi_knihovna.dll");
    try {
        absent.RequestMakeCall("123", "", "", "");
        ADD_FAILURE() << "no exception";
    } catch (const ETelephonyError& e) {
        EXPECT_EQ(e.Message(),
                  "Telefonní služba není v systému k dispozici (chybí knihovna TAPI32.DLL). Číslo nelze vytočit.");
    }

    struct Case {
        long result;
        std::string expected;
    };
    const Case cases[] = {
        {-2, "Volání nemá kdo převzít: v systému není spuštěn program pro vytáčení čísel. Číslo nelze vytočit."},
        {-3, "Telefonní služba je zaneprázdněna. Zkuste číslo vytočit později."},
        {-4, "Telefonní služba odmítla číslo „0601“ jako neplatné."},
        {-11, "Telefonní služba odmítla vytočit číslo „0601“ (kód -11)."},
    };
    TRecordingTelephony phone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        phone.SetResult(c.result);
        try {
            phone.RequestMakeCall("0601", "", "", "");
            ADD_FAILURE() << "no exception";
        } catch (const ETelephonyError& e) {
            EXPECT_EQ(e.Message(), c.expected);
        }
    }
}

TEST(Telephony, TheSystemLibraryAnswersWithoutCrashing)
{
    // Wine's telephony library has no dialler behind it: success or a Czech refusal, never a crash.
    TTapiTelephony tapi;
    try {
        tapi.RequestMakeCall("0601123456", "", "Novák", "");
    } catch (const ETelephonyError& e) {
        EXPECT_NE(std::string(e.what()).find("Telefonní služb"), std::string::npos) << e.what();
    }
}

TEST(RemovableMedia, NoDiskIsACzechMessageFromTheFakeAndFromAnAbsentDrive)
{
    TFakeRemovableMedia fake("C:\\Test\\Disketa");
    TScopedRemovableMedia installed(fake);
    EXPECT_EQ(RemovableMedia().Root(), "C:\\Test\\Disketa\\");
    fake.SetFreeBytes(1457664);
    EXPECT_EQ(RemovableMedia().FreeBytes(), 1457664);
    EXPECT_EQ(FreeBytesAt("c:\\test\\disketa\\Data"), 1457664); // paths on the medium ask the medium
    fake.SetNoDisk(true);
    EXPECT_THROW(RemovableMedia().CheckDisk(), EInOutError);
    EXPECT_THAT(fake.Calls(), ElementsAre("FreeBytes", "FreeBytes", "CheckDisk"));

    // A drive letter Wine does not map stands for an empty floppy drive.
    TFloppyDrive drive("Q:\\");
    try {
        drive.CheckDisk();
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "V jednotce Q: není disketa nebo ji nelze číst. Vložte disketu a zkuste to znovu.");
    }
    EXPECT_THROW(drive.FreeBytes(), EInOutError);
    // A drive that is there answers with its room.
    TFloppyDrive system("C:\\");
    EXPECT_NO_THROW(system.CheckDisk());
    EXPECT_GT(system.FreeBytes(), 0);
}
