// TStrings (the abstract list of strings with attached objects) and TStringList, its in-memory form.
// Text is UTF-8 in memory; files and streams hold cp1250 with CR LF line breaks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/classes/events.h"
#include "platform/classes/persistent.h"

class TStream;

class TStrings : public TPersistent {
    DECLARE_CLASS(TStrings, TPersistent)
public:
    // Index-checked access: EStringListError "List index out of bounds (%d)".
    virtual int Add(const std::string& S);
    virtual int AddObject(const std::string& S, TObject* AObject);
    void Append(const std::string& S) { Add(S); }
    virtual void AddStrings(const TStrings* Strings);
    void Assign(const TPersistent* Source) override;
    virtual void Clear() = 0;
    virtual void Delete(int Index) = 0;
    virtual void Insert(int Index, const std::string& S) = 0;
    virtual void InsertObject(int Index, const std::string& S, TObject* AObject);
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    virtual int IndexOf(const std::string& S) const;
    virtual int IndexOfName(const std::string& Name) const;
    int IndexOfObject(const TObject* AObject) const;

    // Grouped changes: controls repaint and OnChange fires once, when the last EndUpdate comes.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    int Count() const { return GetCount(); }
    std::string Strings(int Index) const { return Get(Index); }
    std::string operator[](int Index) const { return Get(Index); }
    void SetStrings(int Index, const std::string& S) { Put(Index, S); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

    // "Name=Value" lines. A line without '=' has no name.
    std::string Names(int Index) const;
    std::string Values(const std::string& Name) const;
    // An empty value removes the line.
    void SetValues(const std::string& Name, const std::string& Value);
    std::string ValueFromIndex(int Index) const;
    void SetValueFromIndex(int Index, const std::string& Value);

    // Items separated by Delimiter; an item holding a blank, a control character, the delimiter or the quote
    // character (or nothing at all) is quoted, the quote character inside doubled. Reading also splits at
    // blanks outside quotes.
    std::string DelimitedText() const;
    void SetDelimitedText(const std::string& Value);
    std::string CommaText() const;
    void SetCommaText(const std::string& Value);
    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char Value) { delimiter_ = Value; }
    char QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char Value) { quoteChar_ = Value; }

    // Every line followed by CR LF. Setting splits at CR LF, LF or CR; a final break adds no empty line.
    std::string Text() const;
    virtual void SetText(const std::string& Value);

    // cp1250 text with CR LF; Load replaces the lines by what the stream holds from its position on.
    virtual void LoadFromFile(const std::string& FileName);
    virtual void LoadFromStream(TStream& Stream);
    virtual void SaveToFile(const std::string& FileName) const;
    virtual void SaveToStream(TStream& Stream) const;

protected:
    virtual std::string Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int Index) const { return nullptr; }
    virtual void Put(int Index, const std::string& S);
    virtual void PutObject(int Index, TObject* AObject) {}
    // Called as the first BeginUpdate begins (true) and the last EndUpdate ends (false).
    virtual void SetUpdateState(bool Updating) {}
    // Equality and order of two strings for IndexOf, IndexOfName and sorting.
    virtual int CompareStrings(const std::string& S1, const std::string& S2) const;
    [[noreturn]] static void IndexError(int Index);

private:
    int updateCount_ = 0;
    char delimiter_ = ',';
    char quoteChar_ = '"';

    std::string GetDelimitedText(char delimiter, char quote) const;
    void SetDelimitedText(const std::string& Value, char delimiter, char quote);
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Order of the lines Index1 and Index2 of List: negative, zero or positive.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
    DECLARE_CLASS(TStringList, TStrings)
public:
    TStringList() = default;

    int Add(const std::string& S) override;
    int AddObject(const std::string& S, TObject* AObject) override;
    void Clear() override;
    void Delete(int Index) override;
    // On a sorted list: EStringListError "Operation not allowed on sorted string list".
    void Insert(int Index, const std::string& S) override;
    void InsertObject(int Index, const std::string& S, TObject* AObject) override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const std::string& S) const override;

    // Binary search of a sorted list: true when S is there; Index is where it is, or where it would go.
    virtual bool Find(const std::string& S, int& Index) const;
    virtual void Sort();
    // Does nothing on a sorted list.
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    // What Add does with a string a sorted list already holds. dupError: EStringListError
    // "String list does not allow duplicates".
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    std::string Get(int Index) const override;
    int GetCount() const override { return static_cast<int>(items_.size()); }
    TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const std::string& S1, const std::string& S2) const override;
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        std::string text;
        TObject* object = nullptr;
    };
    std::vector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
    bool caseSensitive_ = false;

    void CheckIndex(int Index) const;
    void SortItems(const TStringListSortCompare& Compare);
    void InsertItem(int Index, const std::string& S, TObject* AObject);
};
