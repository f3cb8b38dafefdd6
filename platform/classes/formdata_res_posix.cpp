// Form data as program resources: none outside Windows (texts are registered with RegisterFormData).
#include <string>

bool LoadFormDataResource(const std::string& name, std::string& text)
{
    return false;
}
