// TIconList: the icons a tray icon plays in turn, with its own stored form ("Icons": an int32 count, then per
// icon an int32 length and the icon in the ICO file format; length 0 is an empty entry).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/events.h"
#include "platform/classes/persistent.h"
#include "platform/classes/stream.h"
#include "platform/graphics/icon.h"

class TIconList : public TPersistent {
    DECLARE_CLASS(TIconList, TPersistent)
public:
    TIconList();
    ~TIconList() override;

    // From a TIconList: copies of its icons; from a TIcon: that icon alone; from null: empty.
    void Assign(const TPersistent* Source) override;
    void DefineProperties(TFiler& Filer) override;

    // Null for an empty entry.
    TIcon* Get(int Index) const;
    TIcon* Icons(int Index) const { return Get(Index); }
    int Count() const { return static_cast<int>(list_.size()); }
    // Index == Count appends. The entry copies Icon.
    void Put(int Index, const TIcon* Icon);
    // A copy of Icon (null: an empty icon).
    int Add(const TIcon* Icon);
    int AddResource(HINSTANCE Instance, const std::string& ResourceName);
    void Insert(int Index, const TIcon* Icon);
    void InsertResource(int Index, HINSTANCE Instance, const std::string& ResourceName);
    void Clear();
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    int IndexOf(const TIcon* Icon) const;

    // A damaged stream raises EReadError with a Czech message and leaves the list as it was.
    void LoadFromStream(TStream& Stream);
    void SaveToStream(TStream& Stream) const;

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    TNotifyEvent OnChange;

protected:
    // OnChange, unless inside BeginUpdate/EndUpdate.
    virtual void Changed();

private:
    std::unique_ptr<TIcon> MakeIcon(const TIcon* Source);
    void IconChanged(TObject*) { Changed(); }
    void CheckIndex(int Index, int Limit) const;
    bool Differs(const TIconList* Other) const;

    std::vector<std::unique_ptr<TIcon>> list_;
    int updateCount_ = 0;
};
