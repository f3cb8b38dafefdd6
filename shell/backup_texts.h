// Every text of the floppy backup and restore that a user can see.
#pragma once

namespace BackupTexts {

// The backup window.
inline constexpr const char* FloppyTitle = "Záloha dat na disketu";
inline constexpr const char* FolderTitle = "Záloha dat do složky";
inline constexpr const char* CheckFloppy = "Kontrola disku A:";
inline constexpr const char* CheckFolder = "Kontrola cílové složky";
inline constexpr const char* ChooseBackupFolder = "Vyberte složku pro zálohy";
// %s is the error's message. The text promises what WriteBackupSet's failure path does: the
// working folder is removed and existing sets are not opened.
inline constexpr const char* FolderBackupFailedText =
    "%s\n\nZáloha se nezdařila a byla zastavena. Data v počítači zůstala beze změny, nedokončená záloha byla "
    "odstraněna a starší zálohy ve složce zůstaly, jak byly.";
inline constexpr const char* InsertDisk = "Vložte disketu do jednotky %s";
inline constexpr const char* BackupDone = "Záloha je ukončena";
inline constexpr const char* BackupFailed = "Záloha se nezdařila";
inline constexpr const char* BackupFailedText =
    "%s\n\nZáloha se nezdařila a byla zastavena. Data v počítači zůstala beze změny, ale záloha na disketě není "
    "úplná: k obnovení dat ji nepoužívejte a zálohu opakujte na jiné disketě.";
// %s is the message of an error raised before anything was written.
inline constexpr const char* BackupNotMade = "%s\n\nZáloha nebyla vytvořena. Data v počítači zůstala beze změny.";
inline constexpr const char* EraseFailed =
    "Obsah diskety v jednotce %s se nepodařilo smazat. Záloha nebyla vytvořena; vložte jinou disketu.";
// Contains a literal percent sign; it is safe only where this text is not passed through Format.
inline constexpr const char* Warning =
    "UPOZORNĚNÍ: Záloha dat na disketu nemusí být vždy 100%. Na disketě může nastat chyba integrity dat, a bez "
    "software na opravu disket budete berzadní. Proto doporučujeme vytvořit zálohu na více disketách.";

// The restore window.
inline constexpr const char* RestoreFloppyTitle = "Otevření zálohy z diskety";
inline constexpr const char* RestoreFolderTitle = "Otevření zálohy ze složky";
inline constexpr const char* ReadFloppy = "Načítám soubory na disketě A:\\";
inline constexpr const char* CheckSet = "Kontroluji zálohu podle seznamu souborů";
inline constexpr const char* ChooseRestoreFolder = "Vyberte složku se zálohami";
// Shown in place of the set list when FindBackupSets returns nothing.
inline constexpr const char* NoSetsHere = "(v této složce není žádná záloha programu)";
inline constexpr const char* PlaceUnavailable = "(složka není dostupná; je připojený disk nebo síť?)";
inline constexpr const char* ChooseFolderFirst = "Vyberte tlačítkem „Vybrat...“ složku, ve které jsou zálohy.";
inline constexpr const char* ChooseSetFirst =
    "V seznamu vyberte zálohu, kterou chcete otevřít. Nenajdete-li ji, vyberte tlačítkem „Vybrat...“ jinou složku.";
inline constexpr const char* InsertBackupDisk = "Vložte disketu se zálohou do jednotky %s";
inline constexpr const char* TargetFolder = "Cílový adresář: ";
inline constexpr const char* RestoreDone = "Hotovo. Zavřete program a znovu ho spusťte";
inline constexpr const char* RestoreFailed = "Obnovení se nezdařilo, data zůstala beze změny";
// %s is the error's message; the text states the working files are unchanged.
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
// Two %s: the source file, then the target.
inline constexpr const char* CopyFailed = "Soubor „%s“ se nepodařilo zkopírovat do „%s“.";
// %s is the full path, as CannotRead is raised by CopyDigested, DigestFile and ReadWhole.
inline constexpr const char* CannotRead = "Soubor „%s“ nelze přečíst.";
inline constexpr const char* DamagedTable = "Tabulka „%s“ v záloze je poškozená a nelze ji obnovit:\n%s";
inline constexpr const char* CannotStage = "Pro obnovení zálohy nelze připravit pracovní kopii „%s“.";
inline constexpr const char* CannotReplace =
    "Soubory v pracovní složce nelze nahradit („%s“ je asi otevřený v jiném okně nebo programu). Zavřete ostatní "
    "okna, nejlépe spusťte obnovení hned po spuštění programu, a zkuste to znovu.";

// A file of a backup whose name does not lie where it should. %s is the name.
inline constexpr const char* NameOutside =
    "Soubor „%s“ nelze obnovit: jeho jméno vede mimo složku zálohy. Záloha je poškozená nebo upravená.";
// A backup's file name a restore refuses: the name, then one of the reasons below.
inline constexpr const char* NameUnsafe =
    "Záloha obsahuje soubor s nepřípustným jménem „%s“: %s. Taková záloha se neobnovuje.";
// The reason texts below are the second argument of NameUnsafe and take no placeholders
// themselves.
inline constexpr const char* NameEmpty = "jméno je prázdné";
inline constexpr const char* NameRooted = "jméno začíná kořenem disku, soubor by se zapsal mimo pracovní složku";
inline constexpr const char* NameDrive =
    "jméno obsahuje jednotku nebo dvojtečku, soubor by se zapsal mimo pracovní složku";
inline constexpr const char* NameCharacters = "jméno obsahuje znaky, které Windows ve jménech souborů nepřipouští";
inline constexpr const char* NameClimbs = "jméno obsahuje „..“ nebo „.“ a vede mimo pracovní složku";
inline constexpr const char* NameMalformed = "jméno obsahuje prázdnou část nebo část končící tečkou či mezerou";
inline constexpr const char* NameDevice = "jméno je vyhrazené pro zařízení Windows (CON, NUL, COM1 a podobně)";
inline constexpr const char* NameForeign =
    "soubor nepatří do zálohy programu (záloha obsahuje jen složky „Data“, „VlDb Data“ a soubor „Kasomat.ini“)";

// The settings file a restore brings. %s: the file, then the reason.
inline constexpr const char* SettingsDamaged =
    "Soubor nastavení „%s“ v záloze je poškozený (%s). Taková záloha se neobnovuje.";
inline constexpr const char* SettingsEmpty = "je prázdný";
inline constexpr const char* SettingsJunk = "neobsahuje nastavení, ale jiná data";
inline constexpr const char* SettingsNoSection = "chybí v něm oddíl [Nastaveni] s nastavením programu";
// %s: the settings file, the picture, the reason.
inline constexpr const char* SettingsPicture =
    "Soubor nastavení „%s“ v záloze používá jako pozadí obrázek „%s“, který %s. Taková záloha se neobnovuje.";
inline constexpr const char* PictureMissing = "v záloze chybí";
inline constexpr const char* PictureEmpty = "je prázdný";
inline constexpr const char* PictureTooLarge =
    "je příliš velký (nejvýše 16384 bodů na stranu, 40 milionů bodů a 32 MB)";
inline constexpr const char* PictureUnreadable = "nelze přečíst jako obrázek";

// The swap of a restore and what the start does with one cut off.
inline constexpr const char* SwapLeftForStart =
    "Soubory v pracovní složce nelze nahradit („%s“ je asi otevřený v jiném okně nebo programu) a výměnu dat se "
    "nepodařilo vrátit. Nic nemažte: zavřete program a spusťte jej znovu, obnovení se při spuštění dokončí.";
inline constexpr const char* RecoveryFinished =
    "Obnovení zálohy bylo minule přerušeno během výměny dat. Bylo nyní dokončeno: data jsou obnovena ze zálohy.";
inline constexpr const char* RecoveryUndone =
    "Obnovení zálohy bylo minule přerušeno. Data byla vrácena do stavu před obnovením; obnovení můžete zopakovat.";
inline constexpr const char* RecoveryDropped =
    "Obnovení zálohy bylo minule přerušeno ještě před výměnou dat. Data zůstala beze změny; obnovení můžete "
    "zopakovat.";
inline constexpr const char* RecoveryFailed =
    "Obnovení zálohy bylo minule přerušeno a nepodařilo se je dokončit: některé soubory nelze přesunout (jsou asi "
    "otevřené v jiném programu). Data jsou ve složkách „~Obnova“ a „~Puvodni“ v pracovní složce; nic z nich "
    "nemažte. Zavřete ostatní programy a spusťte Kasomat znovu.";

// Backup sets in a folder. %s is a folder, a set or a file of a set.
inline constexpr const char* PlaceMissing =
    "Složka pro zálohy „%s“ neexistuje nebo není dostupná (je připojený disk nebo síť?). Vyberte jinou složku.";
// %s is the place with no trailing backslash, raised when it lies under Data, VlDb Data, ~Obnova
// or ~Puvodni of the working folder.
inline constexpr const char* PlaceInData =
    "Složka „%s“ leží mezi daty programu; zálohy v ní by se zálohovaly s daty znovu a znovu. Vyberte jinou složku, "
    "nejlépe na jiném disku.";
// Raised when the working folder cannot be created in the place.
inline constexpr const char* PlaceNotWritable =
    "Do složky „%s“ nelze zapisovat. Vyberte složku, do které smíte zapisovat.";
// Three %s: the place, the needed kB rounded up, then the free kB rounded down. WriteBackupSet
// passes the numbers already turned to text.
inline constexpr const char* SetDiskFull =
    "Na disku se složkou „%s“ není dost místa pro zálohu: je potřeba %s kB, volných je %s kB. Uvolněte místo, "
    "snižte počet uchovávaných záloh nebo vyberte jiný disk.";
// %s is the place. Raised during copying, list writing and flushing when the disk fills.
inline constexpr const char* SetDiskFullWhile =
    "Na disku se složkou „%s“ došlo během zálohy místo. Uvolněte místo nebo vyberte jiný disk.";
// %s is the file as set name plus file name; %d is the Windows error code as an int.
inline constexpr const char* SetWriteFailed = "Soubor „%s“ nelze zapsat do zálohy (chyba %d).";
// %s is the whole message of the error read-back raised, so it nests another text from this list.
inline constexpr const char* SetReadBackFailed =
    "Záloha po zapsání neprošla kontrolou: %s\n\nTakto zapsaná záloha by nešla obnovit, proto byla odstraněna a "
    "nepočítá se. Disk je možná vadný; zkuste zálohu zopakovat, případně na jiný disk.";
// Two %s: the set's name, then the list file's name.
inline constexpr const char* SetNoList =
    "Záloha „%s“ je neúplná: chybí v ní seznam souborů „%s“ (záloha byla asi přerušena nebo z ní někdo soubory "
    "odebral).";
// Two %s: the list shown as set\list, then one of the five reasons below.
inline constexpr const char* SetListDamaged = "Seznam souborů zálohy „%s“ je poškozený nebo upravený: %s.";
inline constexpr const char* ListCut = "je useknutý";
inline constexpr const char* ListMalformed = "nemá tvar, jaký program zapisuje";
inline constexpr const char* ListEdited = "jeho kontrolní součet nesouhlasí s obsahem";
inline constexpr const char* ListTwice = "uvádí jeden soubor dvakrát";
inline constexpr const char* ListEmpty = "neuvádí žádný soubor";
// Two %s: the list, then its version as written in the list.
inline constexpr const char* SetNewer =
    "Zálohu se seznamem souborů „%s“ vytvořila novější verze programu (verze seznamu %s); tato verze ji neumí "
    "ověřit. Obnovte ji novější verzí programu.";
// Two %s: the list, then the digest name read from its "Digest" line.
inline constexpr const char* SetUnknownDigest =
    "Seznam souborů zálohy „%s“ používá kontrolní součet „%s“, který tato verze programu nezná.";
// %s is set name, backslash, file name, as for the two texts after it.
inline constexpr const char* SetFileMissing = "V záloze chybí soubor „%s“, který uvádí její seznam souborů.";
inline constexpr const char* SetFileDamaged =
    "Soubor „%s“ v záloze je poškozený: jeho velikost nebo kontrolní součet nesouhlasí se seznamem souborů zálohy.";
inline constexpr const char* SetFileLink = "Soubor „%s“ v záloze je odkaz na jiné místo, ne soubor zálohy.";
// Appended to a set's caption when its folder has no list file.
inline constexpr const char* SetIncompleteMark = "    (neúplná)";

} // namespace BackupTexts
