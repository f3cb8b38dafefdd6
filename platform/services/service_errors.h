// The failures of the system services and every text of theirs that a user can see.
#pragma once

#include "platform/rtl/exceptions.h"

#include <string>

// A shell file operation that failed (the files are as they were before it).
class EShellError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EShellError"; }
};

// The user cancelled a file operation (nothing of it stays behind).
class EFileOperationAborted : public EShellError {
public:
    using EShellError::EShellError;
    const char* ClassName() const noexcept override { return "EFileOperationAborted"; }
};

// The telephony service is missing or refused a call.
class ETelephonyError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ETelephonyError"; }
};

// The clipboard could not be opened or holds nothing usable in the asked format.
class EClipboardException : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EClipboardException"; }
};

namespace ServiceTexts {

// Removable media and disks. %s is the drive or folder.
inline constexpr const char* NoDisk =
    "V jednotce %s není disketa nebo ji nelze číst. Vložte disketu a zkuste to znovu.";
inline constexpr const char* DiskFull =
    "Na disku %s není dost místa: je potřeba %s kB, volných je %s kB. Vložte prázdnou disketu nebo uvolněte místo.";
inline constexpr const char* WriteProtected = "Disk %s je chráněn proti zápisu. Odemkněte disketu a zkuste to znovu.";

// Folder copies. %s is a folder.
inline constexpr const char* SourceMissing = "Složka „%s“ neexistuje, není co kopírovat.";
inline constexpr const char* TargetMissing = "Cílová složka „%s“ neexistuje. Zkontrolujte cestu nebo vložte disk.";
inline constexpr const char* CopyFailed =
    "Kopírování složky „%s“ do „%s“ se nepodařilo (chyba %d). Nic nebylo zkopírováno, původní soubory zůstaly.";
inline constexpr const char* CopyDiskFull =
    "Kopírování složky „%s“ do „%s“ se nevešlo na disk. Nic nebylo zkopírováno, původní soubory zůstaly.";
inline constexpr const char* CopyAborted = "Kopírování složky „%s“ bylo zrušeno. Nic nebylo zkopírováno.";
inline constexpr const char* ReplaceFailed =
    "Starší kopii „%s“ nelze nahradit (soubor je možná otevřen). Nic nebylo změněno.";
inline constexpr const char* DeleteFailed = "Složku „%s“ se nepodařilo smazat (chyba %d).";
inline constexpr const char* DeleteAborted = "Mazání složky „%s“ bylo zrušeno.";

// Telephony.
inline constexpr const char* TapiMissing =
    "Telefonní služba není v systému k dispozici (chybí knihovna TAPI32.DLL). Číslo nelze vytočit.";
inline constexpr const char* TapiNoRecipient =
    "Volání nemá kdo převzít: v systému není spuštěn program pro vytáčení čísel. Číslo nelze vytočit.";
inline constexpr const char* TapiQueueFull = "Telefonní služba je zaneprázdněna. Zkuste číslo vytočit později.";
inline constexpr const char* TapiBadAddress = "Telefonní služba odmítla číslo „%s“ jako neplatné.";
inline constexpr const char* TapiRefused = "Telefonní služba odmítla vytočit číslo „%s“ (kód %d).";

// Clipboard.
inline constexpr const char* ClipboardBusy =
    "Schránku právě používá jiný program. Zavřete ho nebo to zkuste znovu za chvíli.";
inline constexpr const char* ClipboardNoFormat = "Schránka neobsahuje obrázek ani jiná data, která lze vložit.";
inline constexpr const char* ClipboardSetFailed = "Data se nepodařilo vložit do schránky (chyba %d).";

} // namespace ServiceTexts
