// TField and its family: one class per kind of table field, reading and writing the dataset's active row,
// with text in the locale's forms (dates "d.M.yyyy", decimal comma) and the display settings of a column.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/stream.h"
#include "platform/classes/typinfo.h"
#include "platform/db/db_types.h"
#include "platform/paradox/paradox_types.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

class TDataSet;
class TField;

// A field's value without its field: empty (null), a flag, a whole number, a real, money or text.
using TFieldValue = std::variant<std::monostate, bool, std::int32_t, double, Currency, std::string>;

using TFieldNotifyEvent = TEvent<void(TField* Sender)>;
using TFieldGetTextEvent = TEvent<void(TField* Sender, std::string& Text, bool DisplayText)>;
using TFieldSetTextEvent = TEvent<void(TField* Sender, const std::string& Text)>;

class TField : public TComponent {
    DECLARE_CLASS(TField, TComponent)
public:
    explicit TField(TComponent* AOwner);
    ~TField() override;
    static void Publish(TPublisher<TField>& p);

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* Value);
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);
    TFieldType DataType() const { return dataType_; }
    int Size() const { return size_; }
    void SetSize(int Value);
    // 1-based position in the table's record; 0 while the field is not bound to an open table.
    int FieldNo() const { return fieldNo_ + 1; }
    int Index() const;
    void SetIndex(int Value);

    std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    bool IsDisplayLabelStored() const { return !displayLabel_.empty(); }
    bool IsDisplayWidthStored() const { return displayWidth_ > 0; }
    void SetDisplayLabel(const std::string& Value);
    std::string DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : DefaultWidth(); }
    void SetDisplayWidth(int Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    bool Required() const { return required_; }
    void SetRequired(bool Value) { required_ = Value; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& Value) { editMask_ = Value; }
    bool CanModify() const;

    // ---- The value
    bool IsNull() const;
    void Clear();
    virtual std::string AsString() const;
    virtual void SetAsString(const std::string& Value);
    virtual std::int32_t AsInteger() const;
    virtual void SetAsInteger(std::int32_t Value);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double Value);
    virtual Currency AsCurrency() const;
    virtual void SetAsCurrency(Currency Value);
    virtual TDateTime AsDateTime() const;
    virtual void SetAsDateTime(TDateTime Value);
    virtual bool AsBoolean() const;
    virtual void SetAsBoolean(bool Value);
    virtual TFieldValue Value() const;
    virtual void SetValue(const TFieldValue& Value);
    // The text for editing (EditFormat) and for showing (DisplayFormat); OnGetText/OnSetText take them over.
    std::string Text() const;
    void SetText(const std::string& Value);
    std::string DisplayText() const;

    TFieldNotifyEvent OnChange, OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    // Used by the dataset when it opens.
    virtual bool AcceptsType(TFieldType Type) const { return Type == dataType_; }
    void Bind(int FieldNo) { fieldNo_ = FieldNo; }

protected:
    TField(TComponent* AOwner, TFieldType Type, int Size);
    TParadoxValue GetData() const;
    void SetData(const TParadoxValue& Value);
    virtual void GetText(std::string& Text, bool DisplayText) const;
    virtual void SetTextValue(const std::string& Text) { SetAsString(Text); }
    virtual int DefaultWidth() const { return 10; }
    [[noreturn]] void AccessError(const char* TypeName) const;
    void Changed();
    void SetDataType(TFieldType Type) { dataType_ = Type; }

private:
    TDataSet* dataSet_ = nullptr;
    std::string fieldName_;
    TFieldType dataType_ = ftUnknown;
    int size_ = 0;
    int fieldNo_ = -1;
    std::string displayLabel_;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool required_ = false;
    bool readOnly_ = false;
    TAlignment alignment_ = taLeftJustify;
    std::string editMask_;
    // While OnValidate runs, the field reads the value about to be stored.
    const TParadoxValue* validating_ = nullptr;
};

class TStringField : public TField {
    DECLARE_CLASS(TStringField, TField)
public:
    explicit TStringField(TComponent* AOwner);
    static void Publish(TPublisher<TStringField>& p);
    std::string AsString() const override;
    void SetAsString(const std::string& Value) override; // cut to Size characters
    std::int32_t AsInteger() const override;
    void SetAsInteger(std::int32_t Value) override;
    double AsFloat() const override;
    void SetAsFloat(double Value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool Value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime Value) override;

protected:
    int DefaultWidth() const override { return Size(); }
};

// Numbers: right-aligned, with a display format and an edit format in FormatFloat's pictures. Without an edit
// format the edit text is the plain number, so that what a control shows for editing can be typed back.
class TNumericField : public TField {
    DECLARE_CLASS(TNumericField, TField)
public:
    static void Publish(TPublisher<TNumericField>& p);
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& Value);
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(const std::string& Value);

protected:
    TNumericField(TComponent* AOwner, TFieldType Type, int Size);

private:
    std::string displayFormat_, editFormat_;
};

class TIntegerField : public TNumericField {
    DECLARE_CLASS(TIntegerField, TNumericField)
public:
    explicit TIntegerField(TComponent* AOwner);
    static void Publish(TPublisher<TIntegerField>& p);
    std::int32_t MinValue() const { return minValue_; }
    void SetMinValue(std::int32_t Value) { minValue_ = Value; }
    std::int32_t MaxValue() const { return maxValue_; }
    void SetMaxValue(std::int32_t Value) { maxValue_ = Value; }

    std::string AsString() const override;
    void SetAsString(const std::string& Value) override;
    std::int32_t AsInteger() const override;
    void SetAsInteger(std::int32_t Value) override;
    double AsFloat() const override;
    void SetAsFloat(double Value) override;
    Currency AsCurrency() const override { return Currency(AsInteger()); }
    void SetAsCurrency(Currency Value) override { SetAsFloat(Value.ToDouble()); }
    TFieldValue Value() const override;

protected:
    TIntegerField(TComponent* AOwner, TFieldType Type, std::int64_t Min, std::int64_t Max);
    void GetText(std::string& Text, bool DisplayText) const override;
    int DefaultWidth() const override { return 11; }
    void CheckRange(std::int64_t Value) const;

private:
    std::int64_t typeMin_, typeMax_;
    std::int32_t minValue_ = 0, maxValue_ = 0; // both 0: the type's own range
};

class TSmallintField : public TIntegerField {
    DECLARE_CLASS(TSmallintField, TIntegerField)
public:
    explicit TSmallintField(TComponent* AOwner);

protected:
    int DefaultWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
    DECLARE_CLASS(TWordField, TIntegerField)
public:
    explicit TWordField(TComponent* AOwner);

protected:
    int DefaultWidth() const override { return 5; }
};

// Filled in by the table when a row is inserted.
class TAutoIncField : public TIntegerField {
    DECLARE_CLASS(TAutoIncField, TIntegerField)
public:
    explicit TAutoIncField(TComponent* AOwner);
};

class TFloatField : public TNumericField {
    DECLARE_CLASS(TFloatField, TNumericField)
public:
    explicit TFloatField(TComponent* AOwner);
    static void Publish(TPublisher<TFloatField>& p);
    // Shown and edited as money (the locale's currency format) when no format is set.
    bool IsCurrency() const { return currency_; }
    void SetCurrency(bool Value);
    int Precision() const { return precision_; }
    void SetPrecision(int Value);

    std::string AsString() const override;
    void SetAsString(const std::string& Value) override;
    std::int32_t AsInteger() const override;
    void SetAsInteger(std::int32_t Value) override { SetAsFloat(Value); }
    double AsFloat() const override;
    void SetAsFloat(double Value) override;
    Currency AsCurrency() const override;
    void SetAsCurrency(Currency Value) override { SetAsFloat(Value.ToDouble()); }
    TFieldValue Value() const override;

protected:
    TFloatField(TComponent* AOwner, TFieldType Type, bool IsCurrency);
    void GetText(std::string& Text, bool DisplayText) const override;
    int DefaultWidth() const override { return 10; }

private:
    bool currency_;
    int precision_ = 15;
};

// Money: four decimals.
class TCurrencyField : public TFloatField {
    DECLARE_CLASS(TCurrencyField, TFloatField)
public:
    explicit TCurrencyField(TComponent* AOwner);
    static void Publish(TPublisher<TCurrencyField>& p);
    Currency AsCurrency() const override;
    TFieldValue Value() const override;
};

// A decimal with Size places after the point, kept exactly as the table stores it.
class TBCDField : public TNumericField {
    DECLARE_CLASS(TBCDField, TNumericField)
public:
    explicit TBCDField(TComponent* AOwner);
    static void Publish(TPublisher<TBCDField>& p);
    bool IsCurrency() const { return currency_; }
    void SetCurrency(bool Value);

    std::string AsString() const override;
    void SetAsString(const std::string& Value) override;
    std::int32_t AsInteger() const override;
    void SetAsInteger(std::int32_t Value) override { SetAsCurrency(Currency(Value)); }
    double AsFloat() const override;
    void SetAsFloat(double Value) override;
    Currency AsCurrency() const override;
    void SetAsCurrency(Currency Value) override;
    TFieldValue Value() const override;
    bool AcceptsType(TFieldType Type) const override { return Type == ftBCD; }

protected:
    void GetText(std::string& Text, bool DisplayText) const override;

private:
    void SetDecimal(const std::string& Decimal);
    bool currency_ = false;
};

class TBooleanField : public TField {
    DECLARE_CLASS(TBooleanField, TField)
public:
    explicit TBooleanField(TComponent* AOwner);
    static void Publish(TPublisher<TBooleanField>& p);
    // "True;False" by default: the texts for true and for false.
    const std::string& DisplayValues() const { return displayValues_; }
    void SetDisplayValues(const std::string& Value);

    std::string AsString() const override;
    void SetAsString(const std::string& Value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool Value) override;
    std::int32_t AsInteger() const override { return AsBoolean() ? 1 : 0; }
    void SetAsInteger(std::int32_t Value) override { SetAsBoolean(Value != 0); }
    TFieldValue Value() const override;

protected:
    int DefaultWidth() const override;

private:
    std::string displayValues_ = "True;False";
    std::string true_ = "True", false_ = "False";
};

class TDateTimeField : public TField {
    DECLARE_CLASS(TDateTimeField, TField)
public:
    explicit TDateTimeField(TComponent* AOwner);
    static void Publish(TPublisher<TDateTimeField>& p);
    // FormatDateTime's picture; empty: the locale's short date (and long time).
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& Value);

    std::string AsString() const override;
    void SetAsString(const std::string& Value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime Value) override;
    double AsFloat() const override { return AsDateTime(); }
    void SetAsFloat(double Value) override { SetAsDateTime(Value); }
    TFieldValue Value() const override;

protected:
    TDateTimeField(TComponent* AOwner, TFieldType Type);
    void GetText(std::string& Text, bool DisplayText) const override;
    int DefaultWidth() const override { return 18; }
    std::string FormatValue(TDateTime Value, const std::string& Picture) const;

private:
    std::string displayFormat_;
};

class TDateField : public TDateTimeField {
    DECLARE_CLASS(TDateField, TDateTimeField)
public:
    explicit TDateField(TComponent* AOwner);

protected:
    int DefaultWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
    DECLARE_CLASS(TTimeField, TDateTimeField)
public:
    explicit TTimeField(TComponent* AOwner);

protected:
    int DefaultWidth() const override { return 10; }
};

// Raw bytes of a fixed size kept in the record.
class TBytesField : public TField {
    DECLARE_CLASS(TBytesField, TField)
public:
    explicit TBytesField(TComponent* AOwner);
    static void Publish(TPublisher<TBytesField>& p);
    std::string AsString() const override;
    void SetAsString(const std::string& Value) override;
    TFieldValue Value() const override;

protected:
    TBytesField(TComponent* AOwner, TFieldType Type);
    void GetText(std::string& Text, bool DisplayText) const override;
};

class TVarBytesField : public TBytesField {
    DECLARE_CLASS(TVarBytesField, TBytesField)
public:
    explicit TVarBytesField(TComponent* AOwner);
};

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

class TBlobField;

// Holds a copy of a blob field's value. A stream opened for writing stores into the field only on Commit(), which
// throws what the field refuses (a validation handler, the dataset leaving edit state); one destroyed without
// Commit() leaves the field as it was, so an exception unwinding past a half-written stream stores nothing.
class TBlobStream : public TStringStream {
public:
    TBlobStream(TBlobField* Field, TBlobStreamMode Mode);
    void Commit();

private:
    TBlobField* field_;
    TBlobStreamMode mode_;
};

// A blob: memo text, formatted memo, picture, OLE object or binary data. Size is the part kept in the record.
class TBlobField : public TField {
    DECLARE_CLASS(TBlobField, TField)
public:
    explicit TBlobField(TComponent* AOwner);
    static void Publish(TPublisher<TBlobField>& p);
    TFieldType BlobType() const { return DataType(); }
    void SetBlobType(TFieldType Value);
    int BlobSize() const { return static_cast<int>(AsString().size()); }

    std::string AsString() const override;
    void SetAsString(const std::string& Value) override;
    TFieldValue Value() const override;
    // A stream over the value. One opened for writing stores what it holds only on Commit().
    std::unique_ptr<TBlobStream> CreateBlobStream(TBlobStreamMode Mode);
    void LoadFromStream(TStream& Stream);
    void SaveToStream(TStream& Stream) const;
    bool AcceptsType(TFieldType Type) const override;

protected:
    TBlobField(TComponent* AOwner, TFieldType Type);
    void GetText(std::string& Text, bool DisplayText) const override;
};

class TMemoField : public TBlobField {
    DECLARE_CLASS(TMemoField, TBlobField)
public:
    explicit TMemoField(TComponent* AOwner);
    bool AcceptsType(TFieldType Type) const override { return Type == ftMemo; }
};

class TGraphicField : public TBlobField {
    DECLARE_CLASS(TGraphicField, TBlobField)
public:
    explicit TGraphicField(TComponent* AOwner);
    bool AcceptsType(TFieldType Type) const override { return Type == ftGraphic; }
};

// The field class a table field of this type gets when no fields are declared.
TField* CreateDefaultField(TFieldType Type, TComponent* Owner);
