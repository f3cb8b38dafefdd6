// TFrmNeniVolno: the backup's question about a floppy that is not empty.
#pragma once

#include "platform/controls/forms.h"

class TFrmNeniVolno : public TForm {
    DECLARE_CLASS(TFrmNeniVolno, TForm)
public:
    explicit TFrmNeniVolno(TComponent* AOwner);
    static void Publish(TPublisher<TFrmNeniVolno>& p);

    // "Pokračovat": write the backup beside what the disk holds.
    bool Pokracovat() const { return pokracovat_; }
    // "Vymazat": erase the disk first. Neither flag: "Stornovat" or the close box, no backup.
    bool Vymazat() const { return vymazat_; }

    void FormCreate(TObject* Sender);
    void PokracovatClick(TObject* Sender);
    void VymazatClick(TObject* Sender);
    void StornovatClick(TObject* Sender);

private:
    bool pokracovat_ = false;
    bool vymazat_ = false;
};
