// Message boxes: MessageDlg (the class library's own dialog form, built in code) and ShowMessage.
#pragma once

#include "platform/classes/sets.h"
#include "platform/controls/forms.h"

#include <string>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The dialog form, not yet shown: the icon of DlgType, Msg sized to fit, one button per member of Buttons.
// Enter presses the default button (OK, else Yes), Esc the cancel button (Cancel, else No, else OK).
// The caller owns it (free it with Free or a std::unique_ptr after ShowModal).
TForm* CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

// Shows the dialog modally in the middle of the screen and returns the pressed button's result (mrYes ...;
// mrCancel when it is closed from the system menu). HelpCtx is kept for the help system.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
// The same at a screen position (-1: centred on that axis).
int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y);

// A message with an OK button under the application's title.
void ShowMessage(const std::string& Msg);

// The text a form made by CreateMessageDialog (MessageDlg, ShowMessage) shows; empty for any other form.
std::string MessageDialogText(const TCustomForm* Form);
