// TIconList: a list of icons with change notification and its stored "Icons" form.
#include "controls/lx/lx_icon_list.h"

#include <algorithm>
#include <cstdint>

#include "controls/lx/lx_tray_texts.h"
#include "platform/classes/filer.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

// Keeps an ordered vector of owned icons, each wired to report its own changes back to the list,
// and raises OnChange after every edit unless a BeginUpdate/EndUpdate bracket is open. Insert,
// Delete, Exchange and Move check indexes through CheckIndex before touching the vector and call
// Changed afterwards. Clear, Assign and LoadFromStream wrap their many steps in an update scope so
// only one notification comes out. SaveToStream writes the stored form as little-endian int32
// values. LoadFromStream validates all of it before replacing the list, and DefineProperties hooks
// both into form streaming with Differs as the has-data flag.
IMPLEMENT_CLASS(TIconList)

namespace {

// Calls BeginUpdate on construction and EndUpdate on destruction, so the single deferred
// notification still fires when the body leaves by an exception.
struct TUpdateScope {
    TIconList& list;
    explicit TUpdateScope(TIconList& l) : list(l) { list.BeginUpdate(); }
    ~TUpdateScope() { list.EndUpdate(); }
};

// Wraps the reason in the damaged-icons text and throws EReadError; being noreturn, callers need
// no code after the check.
[[noreturn]] void Damaged(const std::string& Why)
{
    throw EReadError(Format(LxTrayTexts::IconsDamaged, Why));
}

} // namespace

TIconList::TIconList() = default;

// Detaches every icon's OnChange before the unique_ptrs free them, so nothing an icon does while
// being freed calls IconChanged on a list that is going away.
TIconList::~TIconList()
{
    for (auto& icon : list_)
        if (icon)
            icon->OnChange = {};
}

// Each icon made here has its OnChange bound to IconChanged, so changing an icon in place (for
// example Get(i)->Assign(x)) raises the list's OnChange. A null Source gives an empty icon.
std::unique_ptr<TIcon> TIconList::MakeIcon(const TIcon* Source)
{
    auto icon = std::make_unique<TIcon>();
    if (Source)
        icon->Assign(Source);
    icon->OnChange = TNotifyEvent(this, &TIconList::IconChanged);
    return icon;
}

// Limit is exclusive: element access passes Count(), insertion passes Count() + 1 so that
// appending is allowed. With three icons, Get accepts 0 to 2 and Insert accepts 0 to 3.
void TIconList::CheckIndex(int Index, int Limit) const
{
    if (Index < 0 || Index >= Limit)
        throw EListError(Format("List index out of bounds (%d)", Index));
}

void TIconList::Changed()
{
    if (updateCount_ == 0)
        OnChange(this);
}

// Only the outermost EndUpdate notifies, and an EndUpdate without a matching BeginUpdate is
// ignored instead of driving the count negative. Begin, Begin, End leaves 1 and stays silent; the
// second End reaches 0 and fires.
void TIconList::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

TIcon* TIconList::Get(int Index) const
{
    CheckIndex(Index, Count());
    return list_[static_cast<size_t>(Index)].get();
}

void TIconList::Put(int Index, const TIcon* Icon)
{
    if (Index == Count()) {
        Add(Icon);
        return;
    }
    CheckIndex(Index, Count());
    auto& slot = list_[static_cast<size_t>(Index)];
    // Entries read from a stream as empty are null, so a fresh, wired icon is made before
    // assigning into the slot.
    if (!slot)
        slot = MakeIcon(nullptr);
    slot->Assign(Icon); // the icon's change event tells the list
}

int TIconList::Add(const TIcon* Icon)
{
    Insert(Count(), Icon);
    // Insert grew the list by one at the end, so the new entry's index is Count() - 1.
    return Count() - 1;
}

int TIconList::AddResource(HINSTANCE Instance, const std::string& ResourceName)
{
    InsertResource(Count(), Instance, ResourceName);
    return Count() - 1;
}

void TIconList::Insert(int Index, const TIcon* Icon)
{
    CheckIndex(Index, Count() + 1);
    list_.insert(list_.begin() + Index, MakeIcon(Icon));
    Changed();
}

// A resource that LoadIconW cannot find still inserts an entry, holding an empty icon.
void TIconList::InsertResource(int Index, HINSTANCE Instance, const std::string& ResourceName)
{
    CheckIndex(Index, Count() + 1);
    auto icon = MakeIcon(nullptr);
    if (HICON h = LoadIconW(Instance, Utf8ToUtf16(ResourceName).c_str())) {
        // The icon's notification is unhooked while its handle is set, so the insertion raises
        // only the one Changed below. CopyIcon gives the icon its own handle rather than the one
        // LoadIconW returned.
        TNotifyEvent keep = std::exchange(icon->OnChange, TNotifyEvent());
        icon->SetHandle(CopyIcon(h));
        icon->OnChange = keep;
    }
    list_.insert(list_.begin() + Index, std::move(icon));
    Changed();
}

// An empty list returns at once and raises nothing. Otherwise it deletes from the end backwards;
// each Delete's Changed is held back by the scope, and one notification fires when the scope ends.
void TIconList::Clear()
{
    if (list_.empty())
        return;
    TUpdateScope update(*this);
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

void TIconList::Delete(int Index)
{
    CheckIndex(Index, Count());
    auto& slot = list_[static_cast<size_t>(Index)];
    // Unhooked before erase frees the icon, as in the destructor.
    if (slot)
        slot->OnChange = {};
    list_.erase(list_.begin() + Index);
    Changed();
}

void TIconList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    // Only the owning pointers swap; each icon keeps its binding to this list.
    std::swap(list_[static_cast<size_t>(Index1)], list_[static_cast<size_t>(Index2)]);
    Changed();
}

// NewIndex is the position after the removal and must be below Count. Example: [A, B, C] with
// Move(0, 2) erases A to give [B, C], then inserts at 2 to give [B, C, A].
void TIconList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex, Count());
    CheckIndex(NewIndex, Count());
    auto icon = std::move(list_[static_cast<size_t>(CurIndex)]);
    list_.erase(list_.begin() + CurIndex);
    list_.insert(list_.begin() + NewIndex, std::move(icon));
    Changed();
}

int TIconList::IndexOf(const TIcon* Icon) const
{
    // Compares pointers, not contents; a null Icon finds the first empty entry. Returns -1 when
    // there is no match.
    auto it = std::find_if(list_.begin(), list_.end(), [Icon](const auto& i) { return i.get() == Icon; });
    return it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
}

void TIconList::Assign(const TPersistent* Source)
{
    if (!Source) {
        Clear();
        return;
    }
    if (auto* other = dynamic_cast<const TIconList*>(Source)) {
        // Assigning a list to itself returns early; otherwise Clear would empty the source before
        // anything was copied.
        if (other == this)
            return;
        TUpdateScope update(*this);
        Clear();
        // Add copies through MakeIcon, so null entries of the source become empty icons here, not
        // null entries.
        for (const auto& icon : other->list_)
            Add(icon.get());
        return;
    }
    if (auto* icon = dynamic_cast<const TIcon*>(Source)) {
        TUpdateScope update(*this);
        Clear();
        Add(icon);
        return;
    }
    TPersistent::Assign(Source);
}

void TIconList::LoadFromStream(TStream& Stream)
{
    // Everything is read and checked before the list changes: a damaged stream leaves it whole.
    auto readInt = [&Stream](int32_t& value) {
        if (Stream.Size() - Stream.Position() < 4)
            return false;
        uint8_t b[4];
        Stream.ReadBuffer(b, 4);
        value = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24));
        return true;
    };
    int32_t count = 0;
    // Each entry needs at least its four-byte length, so a count larger than the remaining bytes
    // divided by 4 cannot be valid. Example: with 10 bytes after the count, at most 2 entries are
    // accepted. The check also runs before any allocation.
    if (!readInt(count) || count < 0 || count > (Stream.Size() - Stream.Position()) / 4)
        Damaged(Format(LxTrayTexts::IconsBadCount, count));
    std::vector<std::unique_ptr<TIcon>> loaded;
    for (int i = 0; i < count; ++i) {
        int32_t size = 0;
        if (!readInt(size))
            Damaged(Format(LxTrayTexts::IconsBadSize, i, 0, 0));
        const int64_t left = Stream.Size() - Stream.Position();
        if (size > left)
            Damaged(Format(LxTrayTexts::IconsBadSize, i, size, static_cast<int>(left)));
        // A length of zero or below stands for an empty entry and is kept as null.
        if (size < 1) {
            loaded.push_back(nullptr);
            continue;
        }
        TMemoryStream bytes;
        bytes.SetSize(size);
        Stream.ReadBuffer(bytes.Memory(), size);
        bytes.SetPosition(0);
        auto icon = std::make_unique<TIcon>();
        try {
            icon->LoadFromStream(bytes);
        } catch (const EInvalidGraphic&) {
            Damaged(Format(LxTrayTexts::IconsBadImage, i));
        }
        // Bound by hand because these icons are not made through MakeIcon.
        icon->OnChange = TNotifyEvent(this, &TIconList::IconChanged);
        loaded.push_back(std::move(icon));
    }
    // Reached only when everything was read: the old icons are cleared, the new vector moved in,
    // and the scope turns Clear's and this Changed into a single notification.
    TUpdateScope update(*this);
    Clear();
    list_ = std::move(loaded);
    Changed();
}

void TIconList::SaveToStream(TStream& Stream) const
{
    auto writeInt = [&Stream](int32_t value) {
        uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(uint32_t(value) >> 24)};
        Stream.WriteBuffer(b, 4);
    };
    writeInt(Count());
    for (const auto& icon : list_) {
        // Null and empty icons are both written with length 0, which LoadFromStream reads back as
        // null entries.
        if (!icon || icon->Empty()) {
            writeInt(0);
            continue;
        }
        // Each icon is saved into a memory stream first so that its length can be written ahead of
        // its bytes.
        TMemoryStream bytes;
        icon->SaveToStream(bytes);
        writeInt(static_cast<int32_t>(bytes.Size()));
        Stream.WriteBuffer(bytes.Memory(), bytes.Size());
    }
}

bool TIconList::Differs(const TIconList* Other) const
{
    // Without a TIconList ancestor, only a non-empty list differs.
    if (!Other)
        return Count() > 0;
    if (Other->Count() != Count())
        return true;
    // Compares the stored byte images, so two lists holding equal icons in the same order count as
    // equal even though the objects differ, and null entries match empty ones.
    TMemoryStream mine, theirs;
    SaveToStream(mine);
    Other->SaveToStream(theirs);
    return mine.Size() != theirs.Size() ||
           !std::equal(static_cast<uint8_t*>(mine.Memory()), static_cast<uint8_t*>(mine.Memory()) + mine.Size(),
                       static_cast<uint8_t*>(theirs.Memory()));
}

void TIconList::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    // A non-list ancestor casts to null, which Differs treats as having no ancestor.
    Filer.DefineBinaryProperty(
        "Icons", [this](TStream& s) { LoadFromStream(s); }, [this](TStream& s) { SaveToStream(s); },
        Differs(dynamic_cast<TIconList*>(Filer.Ancestor())));
}
