// Every text of the floppy backup and restore that a user can see.
#pragma once

namespace BackupTexts {

// The backup window.
inline constexpr const char* InsertDisk = "Vložte disketu do jednotky %s";
inline constexpr const char* BackupDone = "Záloha je ukončena";
inline constexpr const char* BackupFailed = "Záloha se nezdařila";
inline constexpr const char* BackupFailedText =
    "%s\n\nZáloha se nezdařila a byla zastavena. Data v počítači zůstala beze změny, ale záloha na disketě není "
    "úplná: k obnovení dat ji nepoužívejte a zálohu opakujte na jiné disketě.";
inline constexpr const char* BackupNotMade = "%s\n\nZáloha nebyla vytvořena. Data v počítači zůstala beze změny.";
inline constexpr const char* EraseFailed =
    "Obsah diskety v jednotce %s se nepodařilo smazat. Záloha nebyla vytvořena; vložte jinou disketu.";
inline constexpr const char* Warning =
    "UPOZORNĚNÍ: Záloha dat na disketu nemusí být vždy 100%. Na disketě může nastat chyba integrity dat, a bez "
    "software na opravu disket budete berzadní. Proto doporučujeme vytvořit zálohu na více disketách.";

// The restore window.
inline constexpr const char* InsertBackupDisk = "Vložte disketu se zálohou do jednotky %s";
inline constexpr const char* TargetFolder = "Cílový adresář: ";
inline constexpr const char* RestoreDone = "Hotovo. Zavřete program a znovu ho spusťte";
inline constexpr const char* RestoreFailed = "Obnovení se nezdařilo, data zůstala beze změny";
inline constexpr const char* RestoreFailedText =
    "%s\n\nObnovení zálohy bylo zastaveno. Soubory v pracovní složce zůstaly beze změny.";
inline constexpr const char* NoBackupFound =
    "Na disketách nebyla nalezena žádná záloha programu (složky „Data“, „VlDb Data“ ani soubor „Kasomat.ini“). "
    "Nic nebylo změněno.";
inline constexpr const char* NextDiskCaption = "Další disketa";
inline constexpr const char* NextDiskQuestion = "Existuje další disketa se zálohou ? Pokud ano vložte ji do mechaniky";
inline constexpr const char* Help =
    "Přepíše stávající soubory ve složkách \\Data\\ a \\VlDb Data\\ a soubor Kasomat.ini, tím se obnoví uložená "
    "konfigurace a data. Aby se otevřená záloha projevila, je třeba program zavřít a znovu ho spustit.";
inline constexpr const char* Advice =
    "Doporučujeme aby jste otevírali zálohu hned po spuštění tohoto programu, vyhnete se tak možnému problému, že by "
    "nešlo soubory přepsat prorože by byli používány.";

// The file work of both.
inline constexpr const char* CopyDiffers =
    "Kopie souboru „%s“ se neshoduje s originálem (disketa je asi vadná nebo plná).";
inline constexpr const char* CopyFailed = "Soubor „%s“ se nepodařilo zkopírovat do „%s“.";
inline constexpr const char* CannotRead = "Soubor „%s“ nelze přečíst.";
inline constexpr const char* DamagedTable = "Tabulka „%s“ na disketě je poškozená a nelze ji obnovit:\n%s";
inline constexpr const char* CannotStage = "Pro obnovení zálohy nelze připravit pracovní kopii „%s“.";
inline constexpr const char* CannotReplace =
    "Soubory v pracovní složce nelze nahradit („%s“ je asi otevřený v jiném okně nebo programu). Zavřete ostatní "
    "okna, nejlépe spusťte obnovení hned po spuštění programu, a zkuste to znovu.";

} // namespace BackupTexts
