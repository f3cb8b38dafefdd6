// TStrings and TStringList.
#include "classes/string_list.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "classes/stream.h"
#include "classes/typinfo.h"
#include "rtl/exceptions.h"
#include "rtl/strings.h"
#include "platform/classes/classes_texts.h"
#include "platform/rtl/scope_guard.h"

IMPLEMENT_CLASS(TStrings)
IMPLEMENT_CLASS(TStringList)

namespace {

bool IsBlank(char c)
{
    // Spaces and every control character, tab and line breaks included, count as blanks (byte
    // values of 32 or less).
    return static_cast<unsigned char>(c) <= ' ';
}

// Item text between quotes, doubled quotes halved; Pos ends past the closing quote (or at the end).
std::string ExtractQuoted(const std::string& text, size_t& pos, char quote)
{
    std::string result;
    // Steps over the opening quote at pos.
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == quote) {
            // A doubled quote stands for one quote character. For example, the text "a""b" yields
            // a"b.
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                result += quote;
                pos += 2;
                continue;
            }
            // A quote that is never closed takes the rest of the text.
            ++pos;
            break;
        }
        result += text[pos++];
    }
    return result;
}

}  // namespace

// ---- TStrings ----

void TStrings::IndexError(int Index)
{
    throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

int TStrings::Add(const std::string& S)
{
    // Appends by inserting at Count. Insert is virtual, so a subclass decides how the line is
    // stored.
    int index = GetCount();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const std::string& S, TObject* AObject)
{
    int index = Add(S);
    // Add is virtual, so the object goes to whatever index the line actually got.
    PutObject(index, AObject);
    return index;
}

void TStrings::AddStrings(const TStrings* Strings)
{
    if (Strings == nullptr)
        return;
    // Copied first, so that adding a list to itself adds each line once.
    std::vector<std::pair<std::string, TObject*>> lines;
    for (int i = 0; i < Strings->Count(); ++i)
        lines.emplace_back(Strings->Get(i), Strings->GetObject(i));
    // The whole batch sends one change notification.
    TUpdateGuard update(this);
    for (auto& [text, object] : lines)
        AddObject(text, object);
}

void TStrings::Assign(const TPersistent* Source)
{
    if (auto* source = dynamic_cast<const TStrings*>(Source)) {
        // Assigning a list to itself does nothing. Otherwise Clear would empty the source before
        // AddStrings read it.
        if (source == this)
            return;
        TUpdateGuard update(this);
        Clear();
        AddStrings(source);
        return;
    }
    // Sources that are not string lists go to the base class.
    TPersistent::Assign(Source);
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::Put(int Index, const std::string& S)
{
    // The base class cannot change text in place: it deletes and reinserts the line, carrying the
    // line's object over.
    TObject* object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

void TStrings::Exchange(int Index1, int Index2)
{
    TUpdateGuard update(this);
    // Both lines and both objects are read before the first Put.
    std::string s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    Put(Index1, s2);
    // Each object is set again after its Put, however a subclass's Put treats objects.
    PutObject(Index1, o2);
    Put(Index2, s1);
    PutObject(Index2, o1);
}

void TStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    // NewIndex is checked against the count before the delete, so moving to the last index is
    // accepted. CurIndex is checked by Get.
    if (NewIndex < 0 || NewIndex >= GetCount())
        IndexError(NewIndex);
    TUpdateGuard update(this);
    std::string text = Get(CurIndex);
    TObject* object = GetObject(CurIndex);
    // After the delete the list is one shorter, and the line goes in at NewIndex. For example,
    // moving 0 to 2 in a b c d gives b c a d.
    Delete(CurIndex);
    InsertObject(NewIndex, text, object);
}

int TStrings::IndexOf(const std::string& S) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfName(const std::string& Name) const
{
    for (int i = 0; i < GetCount(); ++i) {
        std::string line = Get(i);
        size_t eq = line.find('=');
        // Only the text before the first '=' is the name. It is compared with CompareStrings, so
        // case is ignored unless a subclass says otherwise.
        if (eq != std::string::npos && CompareStrings(line.substr(0, eq), Name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

void TStrings::BeginUpdate()
{
    // Only the outermost BeginUpdate calls SetUpdateState. Nested calls just count.
    if (updateCount_ == 0)
        SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate()
{
    // An EndUpdate with the count already at zero is ignored.
    if (updateCount_ > 0 && --updateCount_ == 0)
        SetUpdateState(false);
}

std::string TStrings::Names(int Index) const
{
    std::string line = Get(Index);
    size_t eq = line.find('=');
    // A line such as =x has an empty name.
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStrings::Values(const std::string& Name) const
{
    int index = IndexOfName(Name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value)
{
    int index = IndexOfName(Name);
    if (!Value.empty()) {
        // A name not yet present first gets an empty line at the end, which Put then fills with
        // Name=Value.
        if (index < 0)
            index = Add(std::string());
        Put(index, Name + "=" + Value);
    } else if (index >= 0) {
        Delete(index);
    }
}

std::string TStrings::ValueFromIndex(int Index) const
{
    std::string line = Get(Index);
    size_t eq = line.find('=');
    // Everything after the first '=', so a value may itself hold '='. For example, a=b=c gives
    // b=c.
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

void TStrings::SetValueFromIndex(int Index, const std::string& Value)
{
    if (!Value.empty()) {
        // An index below 0 adds a new line. Its name is empty, so the line becomes =Value.
        if (Index < 0)
            Index = Add(std::string());
        Put(Index, Names(Index) + "=" + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

std::string TStrings::GetDelimitedText(char delimiter, char quote) const
{
    std::string result;
    for (int i = 0; i < GetCount(); ++i) {
        std::string item = Get(i);
        // An empty item is quoted too, so that reading the text back gives it again.
        bool quoted = item.empty() || std::any_of(item.begin(), item.end(), [&](char c) {
                          return IsBlank(c) || c == delimiter || c == quote;
                      });
        if (i > 0)
            result += delimiter;
        if (!quoted) {
            result += item;
            continue;
        }
        result += quote;
        for (char c : item) {
            if (c == quote)
                result += quote;
            result += c;
        }
        result += quote;
    }
    return result;
}

void TStrings::SetDelimitedText(const std::string& Value, char delimiter, char quote)
{
    TUpdateGuard update(this);
    Clear();
    size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < Value.size() && IsBlank(Value[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < Value.size()) {
        std::string item;
        if (Value[pos] == quote) {
            // A quoted item ends at its closing quote. Text right after that quote begins a new
            // item, so "a"b reads as a and b.
            item = ExtractQuoted(Value, pos, quote);
        } else {
            size_t start = pos;
            // An unquoted item ends at a blank or the delimiter, so a b,c reads as the three items
            // a, b and c.
            while (pos < Value.size() && !IsBlank(Value[pos]) && Value[pos] != delimiter)
                ++pos;
            item = Value.substr(start, pos - start);
        }
        Add(item);
        skipBlanks();
        // At most one delimiter is taken between items, and a trailing one adds nothing. So a,
        // gives one line, while ,a gives an empty line and then a.
        if (pos < Value.size() && Value[pos] == delimiter) {
            ++pos;
            skipBlanks();
        }
    }
}

std::string TStrings::DelimitedText() const
{
    return GetDelimitedText(delimiter_, quoteChar_);
}

void TStrings::SetDelimitedText(const std::string& Value)
{
    SetDelimitedText(Value, delimiter_, quoteChar_);
}

std::string TStrings::CommaText() const
{
    // CommaText ignores the Delimiter and QuoteChar settings.
    return GetDelimitedText(',', '"');
}

void TStrings::SetCommaText(const std::string& Value)
{
    SetDelimitedText(Value, ',', '"');
}

std::string TStrings::Text() const
{
    std::string result;
    for (int i = 0; i < GetCount(); ++i) {
        result += Get(i);
        // The last line gets CR LF too, so the lines a and b give a CR LF b CR LF.
        result += "\r\n";
    }
    return result;
}

void TStrings::SetText(const std::string& Value)
{
    TUpdateGuard update(this);
    Clear();
    size_t pos = 0;
    while (pos < Value.size()) {
        // A break is CR, LF or CR LF. LF followed by CR counts as two breaks, so a LF CR b gives
        // a, an empty line and b.
        size_t end = Value.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = Value.size();
        Add(Value.substr(pos, end - pos));
        pos = end;
        if (pos < Value.size() && Value[pos] == '\r')
            ++pos;
        if (pos < Value.size() && Value[pos] == '\n')
            ++pos;
    }
}

void TStrings::LoadFromFile(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TStrings::LoadFromStream(TStream& Stream)
{
    // Only the bytes from the current position to the end are read. A position at or past the end
    // gives no lines.
    std::int64_t size = std::max<std::int64_t>(Stream.Size() - Stream.Position(), 0);
    std::string text;
    try {
        // A size that is too large is reported with the same out-of-memory error as a failed
        // allocation.
        if (static_cast<std::uint64_t>(size) > std::string().max_size() / 2)
            throw std::bad_alloc();
        std::string bytes(static_cast<size_t>(size), '\0');
        Stream.ReadBuffer(bytes.data(), size);
        // The bytes are taken as cp1250 and converted to UTF-8 before they are split into lines.
        text = Cp1250ToUtf8(bytes);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(ClassesText::OutOfMemory);
    }
    // SetText runs after the try, so an allocation failure while splitting is not turned into
    // EOutOfMemory.
    SetText(text);
}

void TStrings::SaveToFile(const std::string& FileName) const
{
    SaveFileReplacing(FileName, [this](TStream& file) { SaveToStream(file); });
}

void TStrings::SaveToStream(TStream& Stream) const
{
    // The UTF-8 text goes back to cp1250, the encoding LoadFromStream expects.
    std::string bytes = Utf8ToCp1250(Text());
    Stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const
{
    // Case-insensitive here. TStringList chooses by CaseSensitive.
    return AnsiCompareText(S1, S2);
}

// ---- TStringList ----

void TStringList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        IndexError(Index);
}

std::string TStringList::Get(int Index) const
{
    CheckIndex(Index);
    return items_[static_cast<size_t>(Index)].text;
}

TObject* TStringList::GetObject(int Index) const
{
    CheckIndex(Index);
    return items_[static_cast<size_t>(Index)].object;
}

int TStringList::Add(const std::string& S)
{
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const std::string& S, TObject* AObject)
{
    // An unsorted list appends. On a sorted list, Find sets index to the line's sorted place.
    int index = GetCount();
    // On a match, dupIgnore returns the existing line's index and attaches no object, dupError
    // throws, and dupAccept inserts before the equal lines.
    if (sorted_ && Find(S, index)) {
        if (duplicates_ == dupIgnore)
            return index;
        if (duplicates_ == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    // InsertItem skips the sorted-list check that InsertObject makes.
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Clear()
{
    // Clearing an empty list sends no notifications.
    if (items_.empty())
        return;
    Changing();
    items_.clear();
    Changed();
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index);
    // Each single edit sends Changing before and Changed after. While an update is open, both are
    // held back.
    Changing();
    items_.erase(items_.begin() + Index);
    Changed();
}

void TStringList::Insert(int Index, const std::string& S)
{
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const std::string& S, TObject* AObject)
{
    if (sorted_)
        throw EStringListError("Operation not allowed on sorted string list");
    if (Index < 0 || Index > GetCount())
        IndexError(Index);
    InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject)
{
    Changing();
    items_.insert(items_.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::Put(int Index, const std::string& S)
{
    if (sorted_)
        throw EStringListError("Operation not allowed on sorted string list");
    CheckIndex(Index);
    Changing();
    items_[static_cast<size_t>(Index)].text = S;
    Changed();
}

void TStringList::PutObject(int Index, TObject* AObject)
{
    CheckIndex(Index);
    Changing();
    items_[static_cast<size_t>(Index)].object = AObject;
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
    Changed();
}

int TStringList::IndexOf(const std::string& S) const
{
    if (!sorted_)
        return TStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}

bool TStringList::Find(const std::string& S, int& Index) const
{
    // Lower bound; with duplicates accepted a new equal string goes before the ones already there.
    bool found = false;
    int low = 0, high = GetCount() - 1;
    while (low <= high) {
        int mid = low + (high - low) / 2;
        int c = CompareStrings(items_[static_cast<size_t>(mid)].text, S);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            // Unless duplicates are accepted, the first match ends the search, since low = mid
            // passes high. With dupAccept the search keeps going left to the first equal line.
            if (c == 0) {
                found = true;
                if (duplicates_ != dupAccept)
                    low = mid;
            }
        }
    }
    // When S is not found, low is the insertion point. For example, finding b in a c gives 1.
    Index = low;
    return found;
}

void TStringList::Sort()
{
    // Compares through CompareStrings, so the order follows CaseSensitive.
    SortItems([](TStringList* list, int a, int b) {
        return list->CompareStrings(list->items_[static_cast<size_t>(a)].text,
                                    list->items_[static_cast<size_t>(b)].text);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare)
{
    if (!sorted_)  // another order would defeat Find on a sorted list
        SortItems(Compare);
}

void TStringList::SortItems(const TStringListSortCompare& Compare)
{
    // With fewer than two lines or an empty comparison, the list is left as it is and nothing is
    // notified.
    if (items_.size() < 2 || !Compare)
        return;
    Changing();
    // The comparison sees the lines at their places before the sort; merge sort stays in bounds even when
    // the comparison is inconsistent.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted, not items, so Compare's index arguments always point at lines in their
    // unsorted places. Equal lines keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    // The items are moved into a fresh vector in the new order, which then replaces items_.
    for (int i : order)
        sorted.push_back(std::move(items_[static_cast<size_t>(i)]));
    items_.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    // Turning sorting on sorts the lines once. Turning it off keeps the current order.
    if (Value)
        Sort();
    sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (caseSensitive_ == Value)
        return;
    caseSensitive_ = Value;
    // A sorted list is sorted again under the new comparison, so that Find's binary search still
    // matches the order.
    if (sorted_)
        Sort();
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const
{
    return caseSensitive_ ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::SetUpdateState(bool Updating)
{
    // The first BeginUpdate sends OnChanging and the last EndUpdate sends OnChange. Both calls
    // come while UpdateCount is 0, so Changing and Changed let them through.
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing()
{
    // Held back while an update is open.
    if (UpdateCount() == 0)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0)
        OnChange(this);
}
