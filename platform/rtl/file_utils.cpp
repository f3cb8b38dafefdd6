// The path-text functions and name matching of the file helpers: the same on every platform.
#include "platform/rtl/file_utils.h"

#include "platform/rtl/strings.h"

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Index just past the last separator or drive colon (0 when there is none).
size_t NameStart(std::string_view s)
{
    for (size_t i = s.size(); i > 0; --i)
        if (IsSeparator(s[i - 1]) || s[i - 1] == ':')
            return i;
    return 0;
}

bool Match(const std::u32string& name, size_t n, const std::u32string& mask, size_t m)
{
    while (m < mask.size()) {
        const char32_t c = mask[m];
        if (c == U'*') {
            while (m < mask.size() && mask[m] == U'*')
                ++m;
            if (m == mask.size())
                return true;
            for (size_t k = n; k <= name.size(); ++k)
                if (Match(name, k, mask, m))
                    return true;
            return false;
        }
        if (n == name.size()) {
            // A final ".*" also takes a name without a dot, as Windows does ("*.*" matches "README").
            const std::u32string rest = mask.substr(m);
            return rest == U".*" || rest == U".";
        }
        if (c != U'?' && c != name[n])
            return false;
        ++n;
        ++m;
    }
    return n == name.size();
}

} // namespace

std::string ExtractFilePath(std::string_view FileName)
{
    return std::string(FileName.substr(0, NameStart(FileName)));
}

std::string ExtractFileDir(std::string_view FileName)
{
    size_t end = NameStart(FileName);
    // Keep the separator of a root ("\", "C:\") and the colon of a bare drive.
    if (end > 1 && IsSeparator(FileName[end - 1]) && !IsSeparator(FileName[end - 2]) && FileName[end - 2] != ':')
        --end;
    return std::string(FileName.substr(0, end));
}

std::string ExtractFileName(std::string_view FileName)
{
    return std::string(FileName.substr(NameStart(FileName)));
}

std::string ExtractFileExt(std::string_view FileName)
{
    const size_t start = NameStart(FileName);
    const size_t dot = FileName.rfind('.');
    if (dot == std::string_view::npos || dot < start)
        return {};
    return std::string(FileName.substr(dot));
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Extension)
{
    const size_t start = NameStart(FileName);
    size_t dot = FileName.rfind('.');
    if (dot == std::string_view::npos || dot < start)
        dot = FileName.size();
    return std::string(FileName.substr(0, dot)) + std::string(Extension);
}

std::string IncludeTrailingBackslash(std::string_view Path)
{
    std::string s(Path);
    if (!s.empty() && !IsSeparator(s.back()))
        s += '\\';
    return s;
}

std::string ExcludeTrailingBackslash(std::string_view Path)
{
    std::string s(Path);
    const bool root = s.size() == 1 || (s.size() == 3 && s[1] == ':');
    if (!s.empty() && IsSeparator(s.back()) && !root)
        s.pop_back();
    return s;
}

bool MatchesMask(std::string_view Name, std::string_view Mask)
{
    const std::u32string name = Utf8ToU32(AnsiUpperCase(Name));
    const std::u32string mask = Utf8ToU32(AnsiUpperCase(Mask));
    return Match(name, 0, mask, 0);
}
