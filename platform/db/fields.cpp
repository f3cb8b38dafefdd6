// TField and its family: values from the dataset's active row, conversions, text in the locale's forms.
#include "platform/db/fields.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/db/dataset.h"
#include "platform/db/db_texts.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TField)
IMPLEMENT_CLASS(TStringField)
IMPLEMENT_CLASS(TNumericField)
IMPLEMENT_CLASS(TIntegerField)
IMPLEMENT_CLASS(TSmallintField)
IMPLEMENT_CLASS(TWordField)
IMPLEMENT_CLASS(TAutoIncField)
IMPLEMENT_CLASS(TFloatField)
IMPLEMENT_CLASS(TCurrencyField)
IMPLEMENT_CLASS(TBCDField)
IMPLEMENT_CLASS(TBooleanField)
IMPLEMENT_CLASS(TDateTimeField)
IMPLEMENT_CLASS(TDateField)
IMPLEMENT_CLASS(TTimeField)
IMPLEMENT_CLASS(TBytesField)
IMPLEMENT_CLASS(TVarBytesField)
IMPLEMENT_CLASS(TBlobField)
IMPLEMENT_CLASS(TMemoField)
IMPLEMENT_CLASS(TGraphicField)

const char* FieldTypeName(TFieldType Type)
{
    // Indexed by the TFieldType value, so these names have to follow the enum's order; a value
    // outside the table gives "Unknown" instead of reading past the array.
    static const char* names[] = {"Unknown",  "String", "SmallInt", "Integer", "Word",     "Boolean",   "Float",
                                  "Currency", "BCD",    "Date",     "Time",    "DateTime", "Bytes",     "VarBytes",
                                  "AutoInc",  "Blob",   "Memo",     "Graphic", "FmtMemo",  "ParadoxOle"};
    const int i = static_cast<int>(Type);
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "Unknown";
}

namespace {
// Milliseconds in a day: a TDateTime counts days as whole numbers with the time as a fraction,
// while stored times and date-times are counted in milliseconds.
constexpr double kMsPerDay = 86400000.0;
}

// ---- TField -------------------------------------------------------------------------------------------------

TField::TField(TComponent* AOwner) : TField(AOwner, ftUnknown, 0) {}

// Every other constructor ends up here; the field starts with no dataset, so GetData yields an
// empty value and SetData throws until it is bound.
TField::TField(TComponent* AOwner, TFieldType Type, int Size) : TComponent(AOwner), dataType_(Type), size_(Size) {}

// A field still in a dataset's list takes itself out of that list when destroyed.
TField::~TField()
{
    if (dataSet_)
        dataSet_->RemoveField(this);
}

void TField::Publish(TPublisher<TField>& p)
{
    p.Enum("Alignment", &TField::Alignment, &TField::SetAlignment);
    p.String("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel).Stored(&TField::IsDisplayLabelStored);
    p.Integer("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth).Stored(&TField::IsDisplayWidthStored);
    p.String("EditMask", &TField::EditMask, &TField::SetEditMask);
    p.String("FieldName", &TField::FieldName, &TField::SetFieldName);
    p.Boolean("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly, false);
    p.Boolean("Required", &TField::Required, &TField::SetRequired, false);
    p.Boolean("Visible", &TField::Visible, &TField::SetVisible, true);
    p.Event("OnChange", &TField::OnChange);
    p.Event("OnGetText", &TField::OnGetText);
    p.Event("OnSetText", &TField::OnSetText);
    p.Event("OnValidate", &TField::OnValidate);
}

// The field is added to the new dataset before it leaves the old one. fieldNo_ goes back to -1, so
// reads give a null value and writes throw until a field number is set again.
void TField::SetDataSet(TDataSet* Value)
{
    if (Value == dataSet_)
        return;
    if (Value)
        Value->AddField(this);
    if (dataSet_)
        dataSet_->RemoveField(this);
    dataSet_ = Value;
    fieldNo_ = -1;
}

TComponent* TField::GetParentComponent() const
{
    return dataSet_;
}

// Form data hands over the parent component; anything that is not a dataset is ignored rather than
// rejected.
void TField::SetParentComponent(TComponent* Value)
{
    if (auto* ds = dynamic_cast<TDataSet*>(Value))
        SetDataSet(ds);
}

// Name and size describe the stored column, so both are frozen while the dataset is open; on a
// closed or unbound field any value is taken.
void TField::SetFieldName(const std::string& Value)
{
    if (dataSet_ && dataSet_->Active())
        throw EDatabaseError(DbText::DataSetOpen);
    fieldName_ = Value;
}

void TField::SetSize(int Value)
{
    if (dataSet_ && dataSet_->Active())
        throw EDatabaseError(DbText::DataSetOpen);
    size_ = Value;
}

// Position in the dataset's field list, or -1 for a field without a dataset; SetIndex likewise
// does nothing without one.
int TField::Index() const
{
    return dataSet_ ? dataSet_->FieldIndexOf(this) : -1;
}

void TField::SetIndex(int Value)
{
    if (dataSet_)
        dataSet_->FieldIndexChanged(this, Value);
}

// Every display setter below calls this after a real change. Nothing is sent while the dataset is
// closed or absent, so settings made before opening raise no layout event.
void TField::Changed()
{
    if (dataSet_ && dataSet_->Active())
        dataSet_->DataEvent(deLayoutChange);
}

void TField::SetDisplayLabel(const std::string& Value)
{
    if (Value == displayLabel_)
        return;
    // A label equal to the field name is recorded as empty, i.e. unset; e.g. field "Qty" given the
    // label "Qty" stores "", while "Quantity" is stored as given.
    displayLabel_ = Value == fieldName_ ? std::string() : Value;
    Changed();
}

void TField::SetDisplayWidth(int Value)
{
    if (Value == displayWidth_)
        return;
    displayWidth_ = Value;
    Changed();
}

void TField::SetVisible(bool Value)
{
    if (Value == visible_)
        return;
    visible_ = Value;
    Changed();
}

void TField::SetReadOnly(bool Value)
{
    if (Value == readOnly_)
        return;
    readOnly_ = Value;
    Changed();
}

void TField::SetAlignment(TAlignment Value)
{
    if (Value == alignment_)
        return;
    alignment_ = Value;
    Changed();
}

// All three must hold: the field is not read-only, it has a dataset, and the dataset itself can
// modify.
bool TField::CanModify() const
{
    return !readOnly_ && dataSet_ && dataSet_->CanModify();
}

// While OnValidate runs, the proposed value is returned instead of the stored one, so the handler
// can read what is about to be written through the usual As... readers.
TParadoxValue TField::GetData() const
{
    if (validating_)
        return *validating_;
    if (!dataSet_ || fieldNo_ < 0)
        return {};
    return dataSet_->ActiveValue(fieldNo_);
}

// The checks run in this order: a dataset, the dataset in edit mode, a field number, then the
// field's own read-only flag. Any failure throws before anything is stored.
void TField::SetData(const TParadoxValue& Value)
{
    if (!dataSet_)
        throw EDatabaseError(Format(DbText::FieldNoDataSet, DisplayName()));
    dataSet_->CheckEditMode();
    if (fieldNo_ < 0)
        throw EDatabaseError(Format(DbText::FieldNoDataSet, DisplayName()));
    if (readOnly_)
        throw EDatabaseError(Format(DbText::FieldReadOnly, DisplayName()));
    // validating_ points at the caller's value only while the handler runs; the guard clears it
    // even when the handler throws, and a throw never reaches SetFieldValue, so the stored value
    // stays as it was.
    if (OnValidate) {
        validating_ = &Value;
        TScopeGuard restore([&] { validating_ = nullptr; });
        OnValidate(this);
    }
    dataSet_->SetFieldValue(this, Value);
}

// Shared by every As/SetAs conversion that a field class does not support; it always throws,
// naming the field and the requested type.
void TField::AccessError(const char* TypeName) const
{
    throw EDatabaseError(Format(DbText::FieldAccess, DisplayName(), std::string(TypeName)));
}

bool TField::IsNull() const
{
    return GetData().IsNull();
}
void TField::Clear()
{
    SetData(TParadoxValue());
}

std::string TField::AsString() const
{
    return GetData().AsString();
}
void TField::SetAsString(const std::string&)
{
    AccessError("String");
}
std::int32_t TField::AsInteger() const
{
    AccessError("Integer");
}
void TField::SetAsInteger(std::int32_t)
{
    AccessError("Integer");
}
double TField::AsFloat() const
{
    AccessError("Float");
}
void TField::SetAsFloat(double)
{
    AccessError("Float");
}
// The base currency conversions go through the float ones, so a class without float support
// reports a Float access error here.
Currency TField::AsCurrency() const
{
    return Currency(AsFloat());
}
void TField::SetAsCurrency(Currency Value)
{
    SetAsFloat(Value.ToDouble());
}
TDateTime TField::AsDateTime() const
{
    AccessError("DateTime");
}
void TField::SetAsDateTime(TDateTime)
{
    AccessError("DateTime");
}
bool TField::AsBoolean() const
{
    AccessError("Boolean");
}
void TField::SetAsBoolean(bool)
{
    AccessError("Boolean");
}

// In the base class a non-null value comes back as text; the subclasses below return their own
// typed alternative.
TFieldValue TField::Value() const
{
    if (IsNull())
        return std::monostate{};
    return AsString();
}

// Each alternative goes to the matching typed setter, so the concrete class's range checks and
// conversions apply; monostate clears the field and any remaining alternative goes to SetAsString.
void TField::SetValue(const TFieldValue& Value)
{
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                Clear();
            else if constexpr (std::is_same_v<T, bool>)
                SetAsBoolean(v);
            else if constexpr (std::is_same_v<T, std::int32_t>)
                SetAsInteger(v);
            else if constexpr (std::is_same_v<T, double>)
                SetAsFloat(v);
            else if constexpr (std::is_same_v<T, Currency>)
                SetAsCurrency(v);
            else
                SetAsString(v);
        },
        Value);
}

// The base text ignores whether it is for display or for editing; the number and date classes
// override this to choose between their two formats.
void TField::GetText(std::string& Text, bool) const
{
    Text = AsString();
}

// OnGetText, when assigned, replaces GetText entirely; Text passes false and DisplayText passes
// true, and that flag is the only difference between the two.
std::string TField::Text() const
{
    std::string t;
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), t, false);
    else
        GetText(t, false);
    return t;
}

std::string TField::DisplayText() const
{
    std::string t;
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), t, true);
    else
        GetText(t, true);
    return t;
}

// Likewise OnSetText, when assigned, takes the place of SetTextValue, so the handler has to store
// the value itself.
void TField::SetText(const std::string& Value)
{
    if (OnSetText)
        OnSetText(this, Value);
    else
        SetTextValue(Value);
}

// ---- TStringField -------------------------------------------------------------------------------------------

TStringField::TStringField(TComponent* AOwner) : TField(AOwner, ftString, 20) {}

void TStringField::Publish(TPublisher<TStringField>& p)
{
    p.Integer("Size", &TStringField::Size, &TStringField::SetSize, 20);
}

std::string TStringField::AsString() const
{
    return GetData().AsString();
}

void TStringField::SetAsString(const std::string& Value)
{
    // Longer text is cut to Size with Utf8Left; a Size of 0 or less keeps it whole. Empty text is
    // stored as null rather than as an empty string.
    const std::string v = Size() > 0 ? Utf8Left(Value, Size()) : Value;
    SetData(v.empty() ? TParadoxValue() : TParadoxValue::Text(v));
}

std::int32_t TStringField::AsInteger() const
{
    return StrToInt(AsString());
}
void TStringField::SetAsInteger(std::int32_t Value)
{
    SetAsString(IntToStr(Value));
}
double TStringField::AsFloat() const
{
    return StrToFloat(AsString());
}
void TStringField::SetAsFloat(double Value)
{
    SetAsString(FloatToStr(Value));
}
TDateTime TStringField::AsDateTime() const
{
    return StrToDateTime(AsString());
}
void TStringField::SetAsDateTime(TDateTime Value)
{
    SetAsString(DateTimeToStr(Value));
}

// Only the first character counts: T, t, Y or y give true, F, f, N or n give false, and empty text
// gives false. Anything else throws; e.g. "yes" and "Tuesday" give true, while "0" throws.
bool TStringField::AsBoolean() const
{
    const std::string s = AsString();
    if (s.empty())
        return false;
    if (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y')
        return true;
    if (s[0] == 'F' || s[0] == 'f' || s[0] == 'N' || s[0] == 'n')
        return false;
    throw EConvertError(Format(DbText::NotBoolean, s, DisplayName()));
}

void TStringField::SetAsBoolean(bool Value)
{
    // Written as a single character, which AsBoolean reads back.
    SetAsString(Value ? "T" : "F");
}

// ---- TNumericField ------------------------------------------------------------------------------------------

TNumericField::TNumericField(TComponent* AOwner, TFieldType Type, int Size) : TField(AOwner, Type, Size)
{
    // Numbers default to right alignment; dataSet_ is still null here, so the call sends no layout
    // event.
    SetAlignment(taRightJustify);
}

void TNumericField::Publish(TPublisher<TNumericField>& p)
{
    p.String("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
    p.String("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
}

void TNumericField::SetDisplayFormat(const std::string& Value)
{
    if (Value == displayFormat_)
        return;
    displayFormat_ = Value;
    Changed();
}

void TNumericField::SetEditFormat(const std::string& Value)
{
    if (Value == editFormat_)
        return;
    editFormat_ = Value;
    Changed();
}

// ---- TIntegerField and its kin ------------------------------------------------------------------------------

TIntegerField::TIntegerField(TComponent* AOwner)
    : TIntegerField(AOwner, ftInteger, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max())
{}

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType Type, std::int64_t Min, std::int64_t Max)
    : TNumericField(AOwner, Type, 0), typeMin_(Min), typeMax_(Max)
{}

void TIntegerField::Publish(TPublisher<TIntegerField>& p)
{
    p.Integer("MaxValue", &TIntegerField::MaxValue, &TIntegerField::SetMaxValue, 0);
    p.Integer("MinValue", &TIntegerField::MinValue, &TIntegerField::SetMinValue, 0);
}

// The type gives the limits, and MinValue and MaxValue narrow them unless both are 0, which means
// neither is set. E.g. a Smallint field with MinValue 0 and MaxValue 100 gets lo = max(-32768, 0)
// = 0 and hi = min(32767, 100) = 100, so 150 throws with those bounds in the message.
void TIntegerField::CheckRange(std::int64_t Value) const
{
    std::int64_t lo = typeMin_, hi = typeMax_;
    if (minValue_ != 0 || maxValue_ != 0) {
        lo = std::max<std::int64_t>(lo, minValue_);
        hi = std::min<std::int64_t>(hi, maxValue_);
    }
    if (Value < lo || Value > hi)
        throw ERangeError(Format(DbText::OutOfRangeLimits, static_cast<long long>(Value), DisplayName(),
                                 static_cast<long long>(lo), static_cast<long long>(hi)));
}

// A null value reads as 0 here, while AsString gives empty text for it.
std::int32_t TIntegerField::AsInteger() const
{
    const TParadoxValue v = GetData();
    return v.IsNull() ? 0 : v.AsInteger();
}

std::string TIntegerField::AsString() const
{
    return IsNull() ? std::string() : IntToStr(AsInteger());
}

void TIntegerField::SetAsInteger(std::int32_t Value)
{
    CheckRange(Value);
    SetData(TParadoxValue::Integer(Value));
}

// Blank or all-space text clears the field. Parsing into 64 bits lets a value beyond the 32-bit
// range reach CheckRange, so it gets a range error rather than a conversion error.
void TIntegerField::SetAsString(const std::string& Value)
{
    const std::string s = Trim(Value);
    if (s.empty()) {
        Clear();
        return;
    }
    std::int64_t v;
    if (!TryStrToInt64(s, v))
        throw EConvertError("'" + Value + "' is not a valid integer value");
    CheckRange(v);
    SetData(TParadoxValue::Integer(static_cast<std::int32_t>(v)));
}

double TIntegerField::AsFloat() const
{
    return AsInteger();
}

void TIntegerField::SetAsFloat(double Value)
{
    // Rejects infinities, NaN and magnitudes past 9e18 so that Round fits in 64 bits; CheckRange
    // then applies the type's and the field's limits before the value is narrowed to 32 bits.
    if (!std::isfinite(Value) || std::fabs(Value) > 9e18)
        throw ERangeError(Format(DbText::OutOfRange, FloatToStr(Value), DisplayName()));
    const std::int64_t v = Round(Value);
    CheckRange(v);
    SetData(TParadoxValue::Integer(static_cast<std::int32_t>(v)));
}

TFieldValue TIntegerField::Value() const
{
    if (IsNull())
        return std::monostate{};
    return AsInteger();
}

// DisplayFormat is used for display and EditFormat for editing; an empty format falls back to
// plain IntToStr.
void TIntegerField::GetText(std::string& Text, bool DisplayText) const
{
    if (IsNull()) {
        Text.clear();
        return;
    }
    const std::string& fmt = DisplayText ? DisplayFormat() : EditFormat();
    Text = fmt.empty() ? IntToStr(AsInteger()) : FormatFloat(fmt, AsInteger());
}

// These subtypes differ only in data type and in the limits CheckRange uses: Smallint signed 16
// bits, Word unsigned 16 bits, AutoInc the full signed 32-bit range.
TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint, -32768, 32767) {}
TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord, 0, 65535) {}
TAutoIncField::TAutoIncField(TComponent* AOwner)
    : TIntegerField(AOwner, ftAutoInc, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max())
{}

// ---- TFloatField, TCurrencyField ----------------------------------------------------------------------------

TFloatField::TFloatField(TComponent* AOwner) : TFloatField(AOwner, ftFloat, false) {}

TFloatField::TFloatField(TComponent* AOwner, TFieldType Type, bool IsCurrency)
    : TNumericField(AOwner, Type, 0), currency_(IsCurrency)
{}

void TFloatField::Publish(TPublisher<TFloatField>& p)
{
    p.Boolean("Currency", &TFloatField::IsCurrency, &TFloatField::SetCurrency, false);
    p.Integer("Precision", &TFloatField::Precision, &TFloatField::SetPrecision, 15);
}

void TFloatField::SetCurrency(bool Value)
{
    if (Value == currency_)
        return;
    currency_ = Value;
    Changed();
}

void TFloatField::SetPrecision(int Value)
{
    // Clamped into 2..15, e.g. 1 becomes 2 and 20 becomes 15; the comparison runs after clamping,
    // so a value that clamps to the current precision sends no change.
    Value = Value < 2 ? 2 : Value > 15 ? 15 : Value;
    if (Value == precision_)
        return;
    precision_ = Value;
    Changed();
}

double TFloatField::AsFloat() const
{
    const TParadoxValue v = GetData();
    return v.IsNull() ? 0.0 : v.AsFloat();
}

std::string TFloatField::AsString() const
{
    return IsNull() ? std::string() : FloatToStr(AsFloat());
}

// Non-finite values are refused, so NaN and infinities never reach SetData through this setter.
void TFloatField::SetAsFloat(double Value)
{
    if (!std::isfinite(Value))
        throw ERangeError(Format(DbText::OutOfRange, FloatToStr(Value), DisplayName()));
    SetData(TParadoxValue::Float(Value));
}

void TFloatField::SetAsString(const std::string& Value)
{
    const std::string s = Trim(Value);
    if (s.empty()) {
        Clear();
        return;
    }
    double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError(Format(DbText::NotANumber, Value));
    SetAsFloat(v);
}

// Values outside the 32-bit range throw before rounding; e.g. 3e9 throws and 2.4 gives 2.
std::int32_t TFloatField::AsInteger() const
{
    const double v = AsFloat();
    if (v < -2147483648.0 || v > 2147483647.0)
        throw ERangeError(Format(DbText::OutOfRange, FloatToStr(v), DisplayName()));
    return static_cast<std::int32_t>(Round(v));
}

Currency TFloatField::AsCurrency() const
{
    return Currency(AsFloat());
}

TFieldValue TFloatField::Value() const
{
    if (IsNull())
        return std::monostate{};
    return AsFloat();
}

// An explicit format wins. Otherwise a currency field uses the currency form for display and the
// fixed form for editing, both with the locale's currency decimals. Any other field uses the
// general form with precision_ significant digits.
void TFloatField::GetText(std::string& Text, bool DisplayText) const
{
    if (IsNull()) {
        Text.clear();
        return;
    }
    const std::string& fmt = DisplayText ? DisplayFormat() : EditFormat();
    if (!fmt.empty()) {
        Text = FormatFloat(fmt, AsFloat());
    } else if (currency_) {
        Text = FloatToStrF(AsFloat(), DisplayText ? ffCurrency : ffFixed, precision_, FormatSettings.CurrencyDecimals);
    } else {
        Text = FloatToStrF(AsFloat(), ffGeneral, precision_, 0);
    }
}

// The same float storage with the currency flag on from the start; its published default of true
// matches that.
TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency, true) {}

void TCurrencyField::Publish(TPublisher<TCurrencyField>& p)
{
    p.Boolean("Currency", &TCurrencyField::IsCurrency, &TCurrencyField::SetCurrency, true);
}

Currency TCurrencyField::AsCurrency() const
{
    return Currency(AsFloat());
}

TFieldValue TCurrencyField::Value() const
{
    if (IsNull())
        return std::monostate{};
    return AsCurrency();
}

// ---- TBCDField ----------------------------------------------------------------------------------------------

TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner, ftBCD, 4) {}

void TBCDField::Publish(TPublisher<TBCDField>& p)
{
    p.Boolean("Currency", &TBCDField::IsCurrency, &TBCDField::SetCurrency, false);
    p.Integer("Size", &TBCDField::Size, &TBCDField::SetSize, 4);
}

void TBCDField::SetCurrency(bool Value)
{
    if (Value == currency_)
        return;
    currency_ = Value;
    Changed();
}

namespace {
// "-0012.3400" -> "-12.34"; "" for null.
std::string TidyDecimal(std::string s)
{
    // The sign comes off first. Trailing zeros are stripped only when there is a point, so "100"
    // keeps its zeros. Leading zeros go down to one before the point; e.g. "0.50" gives "0.5", and
    // "-000" gives "0" with no minus, since zero never keeps a sign.
    bool neg = !s.empty() && s[0] == '-';
    if (neg || (!s.empty() && s[0] == '+'))
        s.erase(0, 1);
    size_t dot = s.find('.');
    if (dot != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    size_t lead = 0;
    while (lead + 1 < s.size() && s[lead] == '0' && s[lead + 1] != '.')
        ++lead;
    s.erase(0, lead);
    if (s.empty())
        s = "0";
    if (neg && s != "0")
        s.insert(0, "-");
    return s;
}
} // namespace

// The tidy form with the locale's decimal separator in place of the point; AsFloat and AsCurrency
// below parse the same tidy text with English settings, because the stored text uses a point.
std::string TBCDField::AsString() const
{
    const TParadoxValue v = GetData();
    if (v.IsNull())
        return {};
    std::string s = TidyDecimal(v.AsString());
    if (size_t dot = s.find('.'); dot != std::string::npos)
        s.replace(dot, 1, FormatSettings.DecimalSeparator);
    return s;
}

double TBCDField::AsFloat() const
{
    const TParadoxValue v = GetData();
    if (v.IsNull())
        return 0;
    double d = 0;
    // A failed parse leaves d at 0, so unreadable stored text reads as zero.
    TryStrToFloat(TidyDecimal(v.AsString()), d, EnglishFormatSettings());
    return d;
}

Currency TBCDField::AsCurrency() const
{
    const TParadoxValue v = GetData();
    if (v.IsNull())
        return Currency();
    return StrToCurr(TidyDecimal(v.AsString()), EnglishFormatSettings());
}

std::int32_t TBCDField::AsInteger() const
{
    const double v = AsFloat();
    if (v < -2147483648.0 || v > 2147483647.0)
        throw ERangeError(Format(DbText::OutOfRange, FloatToStr(v), DisplayName()));
    return static_cast<std::int32_t>(Round(v));
}

void TBCDField::SetDecimal(const std::string& Decimal)
{
    SetData(TParadoxValue::Bcd(Decimal));
}

void TBCDField::SetAsCurrency(Currency Value)
{
    // Exact: the ten-thousandths, rounded half away from zero to the field's places.
    std::int64_t raw = Value.Raw();
    const bool neg = raw < 0;
    // Unsigned arithmetic gives the magnitude without overflow, even for the most negative raw
    // value. E.g. Size 2 and raw 123456 (12.3456): div = 100, mag = (123456 + 50) / 100 = 1235,
    // and digits "1235" become "12.35". A Size above 4 still shows only 4 places.
    std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    int places = Size() < 0 ? 0 : Size();
    if (places < 4) {
        std::uint64_t div = 1;
        for (int i = places; i < 4; ++i)
            div *= 10;
        mag = (mag + div / 2) / div;
    }
    const int shown = places < 4 ? places : 4;
    std::string digits = std::to_string(mag);
    // Padding keeps at least one digit before the point; e.g. Size 2 and raw -5: mag = (5 + 50) /
    // 100 = 0, so "0" becomes "000" and then "0.00", and no minus is added because the magnitude
    // is zero.
    if (static_cast<int>(digits.size()) <= shown)
        digits.insert(0, shown + 1 - digits.size(), '0');
    std::string s =
        shown ? digits.substr(0, digits.size() - shown) + "." + digits.substr(digits.size() - shown) : digits;
    if (neg && mag != 0)
        s.insert(0, "-");
    SetDecimal(s);
}

// Non-finite values and magnitudes of 1e20 or more throw. The rest is printed with Size places
// clamped to 0..15 and stored as decimal text; under 1e20 that is at most 20 integer digits plus
// sign, point and 15 places, which fits the buffer.
void TBCDField::SetAsFloat(double Value)
{
    if (!std::isfinite(Value) || std::fabs(Value) >= 1e20)
        throw ERangeError(Format(DbText::OutOfRange, FloatToStr(Value), DisplayName()));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", Size() < 0 ? 0 : Size() > 15 ? 15 : Size(), Value);
    SetDecimal(buf);
}

// The text goes through a double, so parsing follows the locale and the precision is that of a
// double, not of the stored decimal.
void TBCDField::SetAsString(const std::string& Value)
{
    const std::string s = Trim(Value);
    if (s.empty()) {
        Clear();
        return;
    }
    double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError(Format(DbText::NotANumber, Value));
    SetAsFloat(v);
}

// The typed value of a BCD field is its currency form.
TFieldValue TBCDField::Value() const
{
    if (IsNull())
        return std::monostate{};
    return AsCurrency();
}

// With no format and no currency flag, the tidy decimal text is shown as stored, with the locale's
// separator.
void TBCDField::GetText(std::string& Text, bool DisplayText) const
{
    if (IsNull()) {
        Text.clear();
        return;
    }
    const std::string& fmt = DisplayText ? DisplayFormat() : EditFormat();
    if (!fmt.empty())
        Text = FormatFloat(fmt, AsFloat());
    else if (currency_)
        Text = FloatToStrF(AsFloat(), DisplayText ? ffCurrency : ffFixed, 15, FormatSettings.CurrencyDecimals);
    else
        Text = AsString();
}

// ---- TBooleanField ------------------------------------------------------------------------------------------

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean, 0) {}

void TBooleanField::Publish(TPublisher<TBooleanField>& p)
{
    p.String("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues, "True;False");
}

// Splits at the first semicolon into the true and false texts: "Yes;No" gives "Yes" and "No", and
// "Yes" alone leaves the false text empty. ";" leaves both empty and throws before anything
// changes.
void TBooleanField::SetDisplayValues(const std::string& Value)
{
    const size_t sep = Value.find(';');
    std::string t = sep == std::string::npos ? Value : Value.substr(0, sep);
    std::string f = sep == std::string::npos ? std::string() : Value.substr(sep + 1);
    if (t.empty() && f.empty())
        throw EDatabaseError(Format(DbText::BadBooleanTexts, Value));
    displayValues_ = Value;
    true_ = std::move(t);
    false_ = std::move(f);
    Changed();
}

// Width in characters of the longer of the two texts; with "True" and "False" it is 5.
int TBooleanField::DefaultWidth() const
{
    return static_cast<int>(std::max(Utf8Length(true_), Utf8Length(false_)));
}

bool TBooleanField::AsBoolean() const
{
    const TParadoxValue v = GetData();
    return !v.IsNull() && v.AsBoolean();
}

void TBooleanField::SetAsBoolean(bool Value)
{
    SetData(TParadoxValue::Boolean(Value));
}

std::string TBooleanField::AsString() const
{
    if (IsNull())
        return {};
    return AsBoolean() ? true_ : false_;
}

// Any leading part of a text is accepted, case-insensitively, and the false text is tried first.
// E.g. with "On;Off", "o" matches the first letter of "Off" and sets false, while "ON" fails
// against "Of" and then matches "On". Text longer than both texts matches neither and throws.
void TBooleanField::SetAsString(const std::string& Value)
{
    const size_t n = Utf8Length(Value);
    if (n == 0) {
        Clear();
        return;
    }
    if (!false_.empty() && AnsiSameText(Value, Utf8Left(false_, n)))
        SetAsBoolean(false);
    else if (!true_.empty() && AnsiSameText(Value, Utf8Left(true_, n)))
        SetAsBoolean(true);
    else
        throw EConvertError(Format(DbText::NotBoolean, Value, DisplayName()));
}

TFieldValue TBooleanField::Value() const
{
    if (IsNull())
        return std::monostate{};
    return AsBoolean();
}

// ---- TDateTimeField, TDateField, TTimeField -----------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}
TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType Type) : TField(AOwner, Type, 0) {}
TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}

void TDateTimeField::Publish(TPublisher<TDateTimeField>& p)
{
    p.String("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
}

void TDateTimeField::SetDisplayFormat(const std::string& Value)
{
    if (Value == displayFormat_)
        return;
    displayFormat_ = Value;
    Changed();
}

// The stored form depends on the type: a date is a day number offset by PxDateDelta, a time is
// milliseconds since midnight, and a date-time is total milliseconds including the offset days;
// null reads as 0.
TDateTime TDateTimeField::AsDateTime() const
{
    const TParadoxValue v = GetData();
    if (v.IsNull())
        return 0;
    switch (DataType()) {
        case ftDate:
            return static_cast<double>(v.AsInteger()) - PxDateDelta;
        case ftTime:
            return v.AsInteger() / kMsPerDay;
        default: {
            // floor separates whole days from milliseconds; e.g. total = (d + PxDateDelta) *
            // 86400000 + 43200000 gives d + 0.5.
            const double total = v.AsFloat();
            const double day = std::floor(total / kMsPerDay);
            return (day - PxDateDelta) + (total - day * kMsPerDay) / kMsPerDay;
        }
    }
}

// Magnitudes past 3e6 days are refused before any conversion to int; the magnitude of the fraction
// is rounded to whole milliseconds.
void TDateTimeField::SetAsDateTime(TDateTime Value)
{
    if (!std::isfinite(Value) || std::fabs(Value) > 3e6)
        throw ERangeError(Format(DbText::OutOfRange, FloatToStr(Value), DisplayName()));
    const double whole = std::trunc(Value);
    const double ms = std::round(std::fabs(Value - whole) * kMsPerDay);
    switch (DataType()) {
        case ftDate:
            // A date drops the time part.
            SetData(TParadoxValue::Integer(static_cast<std::int32_t>(whole) + PxDateDelta));
            break;
        case ftTime:
            // fmod wraps a fraction that rounds up to a full day: 0.9999999999 rounds to 86400000
            // ms, which is stored as 0, i.e. midnight.
            SetData(TParadoxValue::Integer(static_cast<std::int32_t>(std::fmod(ms, kMsPerDay))));
            break;
        default:
            SetData(TParadoxValue::Float((whole + PxDateDelta) * kMsPerDay + ms));
            break;
    }
}

// Uses the edit form, with no DisplayFormat, and bypasses OnGetText.
std::string TDateTimeField::AsString() const
{
    std::string t;
    GetText(t, false);
    return t;
}

// A non-empty picture wins; otherwise the locale's default form for the field's kind is used.
std::string TDateTimeField::FormatValue(TDateTime Value, const std::string& Picture) const
{
    if (!Picture.empty())
        return FormatDateTime(Picture, Value);
    switch (DataType()) {
        case ftDate:
            return DateToStr(Value);
        case ftTime:
            return TimeToStr(Value);
        default:
            return DateTimeToStr(Value);
    }
}

void TDateTimeField::GetText(std::string& Text, bool DisplayText) const
{
    if (IsNull()) {
        Text.clear();
        return;
    }
    Text = FormatValue(AsDateTime(), DisplayText ? displayFormat_ : std::string());
}

// The parse matches the field's kind, and a failure is rethrown with a message for that kind that
// quotes the text as given, untrimmed.
void TDateTimeField::SetAsString(const std::string& Value)
{
    const std::string s = Trim(Value);
    if (s.empty()) {
        Clear();
        return;
    }
    TDateTime v = 0;
    try {
        v = DataType() == ftDate ? StrToDate(s) : DataType() == ftTime ? StrToTime(s) : StrToDateTime(s);
    } catch (const EConvertError&) {
        throw EConvertError(Format(DataType() == ftDate   ? DbText::NotADate
                                   : DataType() == ftTime ? DbText::NotATime
                                                          : DbText::NotADateTime,
                                   Value));
    }
    SetAsDateTime(v);
}

TFieldValue TDateTimeField::Value() const
{
    if (IsNull())
        return std::monostate{};
    return AsDateTime();
}

// ---- TBytesField --------------------------------------------------------------------------------------------

TBytesField::TBytesField(TComponent* AOwner) : TBytesField(AOwner, ftBytes) {}
TBytesField::TBytesField(TComponent* AOwner, TFieldType Type) : TField(AOwner, Type, 16) {}
TVarBytesField::TVarBytesField(TComponent* AOwner) : TBytesField(AOwner, ftVarBytes) {}

void TBytesField::Publish(TPublisher<TBytesField>& p)
{
    p.Integer("Size", &TBytesField::Size, &TBytesField::SetSize, 16);
}

// The bytes come back as stored; the displayed text is only the type placeholder from GetText.
std::string TBytesField::AsString() const
{
    return GetData().AsString();
}

void TBytesField::SetAsString(const std::string& Value)
{
    // Cut to Size bytes, not characters; empty becomes null.
    std::string v = Size() > 0 && static_cast<int>(Value.size()) > Size() ? Value.substr(0, Size()) : Value;
    SetData(v.empty() ? TParadoxValue() : TParadoxValue::Bytes(std::move(v)));
}

TFieldValue TBytesField::Value() const
{
    if (IsNull())
        return std::monostate{};
    return AsString();
}

// The data itself is never shown: the text is the type name in parentheses, e.g. "(Bytes)".
void TBytesField::GetText(std::string& Text, bool) const
{
    Text = "(";
    Text += FieldTypeName(DataType());
    Text += ')';
}

// ---- TBlobField, TMemoField, TGraphicField ------------------------------------------------------------------

TBlobStream::TBlobStream(TBlobField* Field, TBlobStreamMode Mode)
    : TStringStream(Mode == bmWrite ? std::string() : Field->AsString()), field_(Field), mode_(Mode)
{}

// Writes the whole buffer back through SetAsString, so the field changes only on Commit; a stream
// opened for reading refuses.
void TBlobStream::Commit()
{
    if (mode_ == bmRead)
        throw EDatabaseError(Format("Blob stream of field '%s' was opened for reading", field_->DisplayName()));
    field_->SetAsString(DataString());
}

TBlobField::TBlobField(TComponent* AOwner) : TBlobField(AOwner, ftBlob) {}
TBlobField::TBlobField(TComponent* AOwner, TFieldType Type) : TField(AOwner, Type, 0) {}
TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner, ftMemo) {}
TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner, ftGraphic) {}

void TBlobField::Publish(TPublisher<TBlobField>& p)
{
    p.Enum("BlobType", &TBlobField::BlobType, &TBlobField::SetBlobType);
    p.Integer("Size", &TBlobField::Size, &TBlobField::SetSize, 0);
}

// Only the five blob kinds are allowed; anything else throws before the type changes.
void TBlobField::SetBlobType(TFieldType Value)
{
    if (Value != ftBlob && Value != ftMemo && Value != ftGraphic && Value != ftFmtMemo && Value != ftParadoxOle)
        throw EDatabaseError(Format(DbText::FieldCannotHold, DisplayName(), std::string(FieldTypeName(Value))));
    SetDataType(Value);
}

// A plain blob also takes formatted memo and OLE data; the other kinds take only their own type.
bool TBlobField::AcceptsType(TFieldType Type) const
{
    if (Type == DataType())
        return true;
    return DataType() == ftBlob && (Type == ftFmtMemo || Type == ftParadoxOle);
}

std::string TBlobField::AsString() const
{
    return GetData().AsString();
}

// A memo is stored as text and the other kinds as bytes; empty becomes null.
void TBlobField::SetAsString(const std::string& Value)
{
    if (Value.empty())
        SetData(TParadoxValue());
    else
        SetData(DataType() == ftMemo ? TParadoxValue::Text(Value) : TParadoxValue::Bytes(Value));
}

TFieldValue TBlobField::Value() const
{
    if (IsNull())
        return std::monostate{};
    return AsString();
}

// A placeholder such as "(Memo)", upper-cased to "(MEMO)" when there is content, so a cell shows
// whether the blob is empty without showing its data.
void TBlobField::GetText(std::string& Text, bool) const
{
    Text = "(";
    Text += FieldTypeName(DataType());
    Text += ')';
    if (!IsNull() && !AsString().empty())
        Text = AnsiUpperCase(Text);
}

// Write streams check the dataset, edit mode and read-only up front, so a bad stream fails when it
// is created rather than at Commit; a read stream needs none of these.
std::unique_ptr<TBlobStream> TBlobField::CreateBlobStream(TBlobStreamMode Mode)
{
    if (Mode != bmRead) {
        if (!DataSet())
            throw EDatabaseError(Format(DbText::FieldNoDataSet, DisplayName()));
        DataSet()->CheckEditMode();
        if (ReadOnly())
            throw EDatabaseError(Format(DbText::FieldReadOnly, DisplayName()));
    }
    return std::make_unique<TBlobStream>(this, Mode);
}

// Reads the whole stream from its start, whatever its current position; an empty stream clears the
// field.
void TBlobField::LoadFromStream(TStream& Stream)
{
    Stream.SetPosition(0);
    const std::int64_t n = Stream.Size();
    std::string data(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        Stream.ReadBuffer(data.data(), n);
    SetAsString(data);
}

// Writes at the stream's current position; a null or empty value writes nothing.
void TBlobField::SaveToStream(TStream& Stream) const
{
    const std::string data = AsString();
    if (!data.empty())
        Stream.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
}

// ---- Default fields -----------------------------------------------------------------------------------------

TField* CreateDefaultField(TFieldType Type, TComponent* Owner)
{
    // Maps a stored column type to its field class. Blob, FmtMemo and ParadoxOle share TBlobField
    // with BlobType set, and any other type, ftUnknown included, throws.
    switch (Type) {
        case ftString:
            return new TStringField(Owner);
        case ftSmallint:
            return new TSmallintField(Owner);
        case ftInteger:
            return new TIntegerField(Owner);
        case ftWord:
            return new TWordField(Owner);
        case ftAutoInc:
            return new TAutoIncField(Owner);
        case ftBoolean:
            return new TBooleanField(Owner);
        case ftFloat:
            return new TFloatField(Owner);
        case ftCurrency:
            return new TCurrencyField(Owner);
        case ftBCD:
            return new TBCDField(Owner);
        case ftDate:
            return new TDateField(Owner);
        case ftTime:
            return new TTimeField(Owner);
        case ftDateTime:
            return new TDateTimeField(Owner);
        case ftBytes:
            return new TBytesField(Owner);
        case ftVarBytes:
            return new TVarBytesField(Owner);
        case ftMemo:
            return new TMemoField(Owner);
        case ftGraphic:
            return new TGraphicField(Owner);
        case ftBlob:
        case ftFmtMemo:
        case ftParadoxOle: {
            auto* f = new TBlobField(Owner);
            f->SetBlobType(Type);
            return f;
        }
        default:
            throw EDatabaseError(Format(DbText::FieldTypeUnsupported, std::string(FieldTypeName(Type))));
    }
}
