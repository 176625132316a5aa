// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A stand-in uiautomationcore.dll for the Wine tests alone, never shipped:
// it answers Qt's Windows accessibility bridge as Windows' UI Automation core
// does when a screen reader is running, and writes down what the bridge hands
// over. Wine's own UI Automation cannot serve as the client here (it misses
// the event functions, and walking Qt's providers across its COM apartments
// hangs the game), so the providers are read in the game's own thread, at the
// moment Qt hands them over.
//
// The record goes to the file named by TRUTHORDARE_UIA_RECORD, one line per
// event and per element of the tree, written whole and at once:
//   tree begin
//   tree <depth> <type> name="..." description="..." [focused]
//   tree end
//   event <event> <type> name="..." description="..." [focused]
//   property <property> <type> name="..." description="..." [focused] new="..."
//   notification <type> name="..." description="..." [focused] text="..."
// Texts are UTF-8 with backslash, double quote and line breaks escaped.
// The tree is recorded whenever a client asks the window for its provider
// (WM_GETOBJECT); see uiareader.cpp.

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <string>

namespace {

// Ids from Windows' UIAutomationClient.h, spelt out here because older
// MinGW headers lack some of them.
constexpr PROPERTYID nameProperty = 30005;
constexpr PROPERTYID controlTypeProperty = 30003;
constexpr PROPERTYID hasKeyboardFocusProperty = 30008;
constexpr PROPERTYID fullDescriptionProperty = 30159;

struct Id
{
    int id;
    const char *word;
};

constexpr Id controlTypes[] = {
    {50000, "button"},   {50002, "checkbox"}, {50003, "combobox"}, {50004, "edit"},
    {50005, "hyperlink"}, {50006, "image"},   {50007, "listitem"}, {50008, "list"},
    {50020, "text"},     {50025, "custom"},   {50026, "group"},    {50032, "window"},
    {50033, "pane"},
};

constexpr Id events[] = {
    {20005, "focus-changed"},      {20009, "invoked"},
    {20012, "selected"},           {20014, "text-selection-changed"},
    {20015, "text-changed"},       {20016, "window-opened"},
    {20017, "window-closed"},      {20026, "live-region-changed"},
    {20035, "notification"},
};

constexpr Id properties[] = {
    {30005, "Name"},          {30008, "HasKeyboardFocus"}, {30045, "Value"},
    {30047, "RangeValue"},    {30086, "ToggleState"},      {30159, "FullDescription"},
};

std::string word(const Id *table, size_t count, int id)
{
    for (size_t i = 0; i < count; ++i) {
        if (table[i].id == id)
            return table[i].word;
    }
    return std::to_string(id);
}

template <size_t N>
std::string word(const Id (&table)[N], int id)
{
    return word(table, N, id);
}

std::string utf8(const wchar_t *text, UINT length)
{
    if (!text || !length)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(length), result.data(), size, nullptr, nullptr);
    return result;
}

std::string quoted(const std::string &text)
{
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
        case '\\': result += "\\\\"; break;
        case '"': result += "\\\""; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        default: result += c;
        }
    }
    return result + '"';
}

std::string variantText(const VARIANT &value)
{
    switch (value.vt) {
    case VT_BSTR:
        return quoted(utf8(value.bstrVal, SysStringLen(value.bstrVal)));
    case VT_BOOL:
        return value.boolVal ? "true" : "false";
    case VT_I4:
        return std::to_string(value.lVal);
    case VT_R8:
        return std::to_string(value.dblVal);
    case VT_EMPTY:
        return "empty";
    default:
        return "vt" + std::to_string(value.vt);
    }
}

VARIANT property(IRawElementProviderSimple *provider, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    if (FAILED(provider->GetPropertyValue(id, &value)))
        VariantInit(&value);
    return value;
}

std::string stringProperty(IRawElementProviderSimple *provider, PROPERTYID id)
{
    VARIANT value = property(provider, id);
    std::string text;
    if (value.vt == VT_BSTR)
        text = utf8(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    return text;
}

// What a screen reader asks of the element an event comes from.
std::string describe(IRawElementProviderSimple *provider)
{
    if (!provider)
        return "none";
    VARIANT type = property(provider, controlTypeProperty);
    VARIANT focus = property(provider, hasKeyboardFocusProperty);
    std::string text = type.vt == VT_I4 ? word(controlTypes, type.lVal) : "untyped";
    text += " name=" + quoted(stringProperty(provider, nameProperty));
    text += " description=" + quoted(stringProperty(provider, fullDescriptionProperty));
    if (focus.vt == VT_BOOL && focus.boolVal)
        text += " focused";
    VariantClear(&type);
    VariantClear(&focus);
    return text;
}

// Each line is written with one call, so that a reader of the file never
// sees half of one.
void record(const std::string &line)
{
    static HANDLE file = [] {
        wchar_t path[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"TRUTHORDARE_UIA_RECORD", path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return INVALID_HANDLE_VALUE;
        return CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }();
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string whole = line + '\n';
    DWORD written = 0;
    WriteFile(file, whole.data(), DWORD(whole.size()), &written, nullptr);
}

template <typename Interface, typename From>
Interface *query(From *provider)
{
    Interface *result = nullptr;
    if (FAILED(provider->QueryInterface(__uuidof(Interface), reinterpret_cast<void **>(&result))))
        return nullptr;
    return result;
}

// The elements below one, depth first, as a reader's tree walker meets
// them: first child, then next sibling.
void recordTree(IRawElementProviderSimple *element, int depth)
{
    record("tree " + std::to_string(depth) + ' ' + describe(element));
    IRawElementProviderFragment *const self = query<IRawElementProviderFragment>(element);
    if (!self)
        return;
    IRawElementProviderFragment *child = nullptr;
    if (depth > 20 || FAILED(self->Navigate(NavigateDirection_FirstChild, &child)))
        child = nullptr;
    self->Release();
    while (child) {
        if (IRawElementProviderSimple *const simple = query<IRawElementProviderSimple>(child)) {
            recordTree(simple, depth + 1);
            simple->Release();
        }
        IRawElementProviderFragment *next = nullptr;
        if (FAILED(child->Navigate(NavigateDirection_NextSibling, &next)))
            next = nullptr;
        child->Release();
        child = next;
    }
}

} // namespace

extern "C" {

// A reader asked the window for its root element.
__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND, WPARAM, LPARAM,
                                                                 IRawElementProviderSimple *root)
{
    record("tree begin");
    if (root)
        recordTree(root, 0);
    record("tree end");
    return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND,
                                                             IRawElementProviderSimple **provider)
{
    if (!provider)
        return E_INVALIDARG;
    // Only Windows' own providers for plain windows would come from here.
    *provider = nullptr;
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple *sender,
                                                             EVENTID id)
{
    record("event " + word(events, id) + ' ' + describe(sender));
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(
        IRawElementProviderSimple *sender, PROPERTYID id, VARIANT, VARIANT newValue)
{
    record("property " + word(properties, id) + ' ' + describe(sender) + " new="
           + variantText(newValue));
    return S_OK;
}

// Windows 10 1709 and later; Qt raises it for a value given as text.
__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple *sender,
                                                               int, int, BSTR text, BSTR)
{
    record("notification " + describe(sender) + " text="
           + quoted(utf8(text, SysStringLen(text))));
    return S_OK;
}

// A screen reader is running: without this, Qt raises nothing.
__declspec(dllexport) BOOL WINAPI UiaClientsAreListening()
{
    return TRUE;
}

__declspec(dllexport) HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple *)
{
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaDisconnectAllProviders()
{
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseStructureChangedEvent(IRawElementProviderSimple *,
                                                                   int, int *, int)
{
    return S_OK;
}

} // extern "C"
