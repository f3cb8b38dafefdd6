// TFiler, TReader and TWriter: what DefineProperties sees while form data are read or written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/classes/formdata.h"

class TStream;
class TReader;
class TWriter;

class TFiler {
public:
    virtual ~TFiler() = default;
    TComponent* Root() const { return root_; }
    // While an inherited form is written: the same object in the ancestor form (null otherwise). A defined
    // property equal to the ancestor's says HasData false.
    TPersistent* Ancestor() const { return ancestor_; }

    // A property kept by the class itself. The reader calls ReadData with the value in the form data; the
    // writer calls WriteData when HasData.
    virtual void DefineProperty(const std::string& Name, const std::function<void(TReader&)>& ReadData,
                                const std::function<void(TWriter&)>& WriteData, bool HasData) = 0;
    // The same for binary data, written as hex. ReadData gets a stream over the bytes (position 0);
    // WriteData writes into an empty stream.
    virtual void DefineBinaryProperty(const std::string& Name, const std::function<void(TStream&)>& ReadData,
                                      const std::function<void(TStream&)>& WriteData, bool HasData) = 0;

protected:
    TComponent* root_ = nullptr;
    TPersistent* ancestor_ = nullptr;
};

class TReader : public TFiler {
public:
    TReader(TComponent* Root, std::string PropName, const TFormValue& Value);

    // The value of the defined property being read; EReadError when it is of another kind.
    const TFormValue& Value() const { return value_; }
    int64_t ReadInteger() const;
    bool ReadBoolean() const;
    double ReadFloat() const;
    std::string ReadString() const;
    std::string ReadIdent() const;

    void DefineProperty(const std::string& Name, const std::function<void(TReader&)>& ReadData,
                        const std::function<void(TWriter&)>& WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, const std::function<void(TStream&)>& ReadData,
                              const std::function<void(TStream&)>& WriteData, bool HasData) override;
    bool Found() const { return found_; }

private:
    std::string propName_;
    const TFormValue& value_;
    bool found_ = false;
};

class TWriter : public TFiler {
public:
    TWriter(TComponent* Root, TPersistent* Ancestor, std::string Prefix, std::vector<TFormProperty>& Out);

    // One value per defined property.
    void WriteInteger(int64_t Value);
    void WriteBoolean(bool Value);
    void WriteFloat(double Value);
    void WriteString(const std::string& Value);
    void WriteIdent(const std::string& Value);
    void WriteValue(TFormValue Value);

    void DefineProperty(const std::string& Name, const std::function<void(TReader&)>& ReadData,
                        const std::function<void(TWriter&)>& WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, const std::function<void(TStream&)>& ReadData,
                              const std::function<void(TStream&)>& WriteData, bool HasData) override;

private:
    std::string prefix_;
    std::vector<TFormProperty>& out_;
    std::optional<TFormValue> pending_;
};
