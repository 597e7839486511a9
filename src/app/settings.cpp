#include "app/settings.hpp"

#include <charconv>
#include <fstream>
#include <limits>
#include <system_error>

#include "app/replace_file.hpp"
#include "app/text_util.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/failure.hpp"

namespace vk {

namespace {

constexpr std::size_t kMostBytesRead = std::size_t{64} * 1024;

struct NumberField {
  double MenuSettings::*field;
  double low;
  double high;
  bool whole_only;  // the switches hold 0 or 1
};

// File order, with what the editors accept.
constexpr NumberField kNumberFields[] = {
    {&MenuSettings::ForeGroundColor, 0, 15, false}, {&MenuSettings::BackGroundColor, 0, 15, false},
    {&MenuSettings::HighLiteColor, 0, 31, false},   {&MenuSettings::TopPosition, 0, 9, false},
    {&MenuSettings::TimeDisplay, 0, 1, true},       {&MenuSettings::DateDisplay, 0, 1, true},
    {&MenuSettings::ScreenBlank, 0, 1, true},
};

bool Accepts(const NumberField& f, double value) {
  if (value < f.low || value > f.high) return false;
  return !f.whole_only || value == 0 || value == 1;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The end of the run of digits from `pos`.
std::size_t DigitsEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// The end of an exponent ("e", an optional sign, digits) at `pos`, or `pos`
// when none stands there.
std::size_t ExponentEnd(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || (text[pos] != 'e' && text[pos] != 'E')) return pos;
  std::size_t digits = pos + 1;
  if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) ++digits;
  const std::size_t end = DigitsEnd(text, digits);
  return end > digits ? end : pos;
}

// Length of the number `text` begins with (0 when none), and its value.
std::size_t ScanNumber(std::string_view text, double& value) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const std::size_t body = pos;
  pos = DigitsEnd(text, body);
  std::size_t digits = pos - body;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fraction = pos + 1;
    pos = DigitsEnd(text, fraction);
    digits += pos - fraction;
  }
  if (digits == 0) return 0;
  pos = ExponentEnd(text, pos);
  double magnitude = 0;
  const auto result = std::from_chars(text.data() + body, text.data() + pos, magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    magnitude = std::numeric_limits<double>::infinity();
  }
  value = (negative ? -magnitude : magnitude) + 0.0;  // + 0.0 turns -0 into 0
  return pos;
}

class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  // Skips blanks and line ends before a field; false at the end of the file.
  bool StartField() {
    while (pos_ < bytes_.size() && IsSpace(bytes_[pos_])) ++pos_;
    return pos_ < bytes_.size();
  }

  // A number field ends at a comma, a blank or a line end. Sets EndedByComma.
  std::string_view NumberToken() {
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsSpace(bytes_[pos_])) ++pos_;
    const std::string_view token = bytes_.substr(start, pos_ - start);
    while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
    ended_by_comma_ = pos_ < bytes_.size() && bytes_[pos_] == ',';
    if (ended_by_comma_) ++pos_;
    return token;
  }
  bool EndedByComma() const { return ended_by_comma_; }

  // After a comma the next field is there even when the line ends at once:
  // skips blanks only.
  void SkipBlanks() {
    while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
  }

  // The text between double quotes; `"""` is a quote character, and a quote
  // left open ends at the line end. Unquoted, the text up to a comma or the
  // line end (empty at the line end or the end of the file).
  std::string_view CharacterToken() {
    if (pos_ == bytes_.size()) return {};
    if (bytes_[pos_] == '"') {
      if (pos_ + 2 < bytes_.size() && bytes_[pos_ + 2] == '"') return bytes_.substr(pos_ + 1, 1);
      const std::size_t start = pos_ + 1;
      const std::size_t end = bytes_.find_first_of("\"\r\n", start);
      return bytes_.substr(start, (end == std::string_view::npos ? bytes_.size() : end) - start);
    }
    const std::size_t end = bytes_.find_first_of(",\r\n", pos_);
    std::string_view token = bytes_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    return token;
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\r' || c == '\n'; }
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ended_by_comma_ = false;
};

// The fill character's code: the first byte, unless the text is one character
// in UTF-8 (a file typed in a UTF-8 editor) that code page 437 holds.
std::uint8_t FillCode(std::string_view fill) {
  const auto first = static_cast<std::uint8_t>(fill.front());
  if (fill.size() == 1 || first < 0xC0) return first;
  const std::string code = Utf8ToCp437(fill);
  return code.size() == 1 && code != "?" ? static_cast<std::uint8_t>(code.front()) : first;
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  double value = 0;
  if (ScanNumber(text, value) == 0) return std::nullopt;
  return value;
}

std::string SettingsLine(const MenuSettings& settings) {
  std::string line;
  for (const NumberField& f : kNumberFields) {
    std::string text = Console::NumberText(settings.*f.field);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    line += text;
    line += ',';
  }
  line += '"';
  line += static_cast<char>(settings.BackGroundChar);
  line += "\"\r\n";
  return line;
}

namespace {

// The eight fields. Strict: each number field must be a number, as every
// line the program writes has them; otherwise one that is not takes its
// default.
std::optional<MenuSettings> ParseFields(std::string_view bytes, bool strict) {
  const MenuSettings defaults;
  MenuSettings settings;
  FieldReader reader(bytes);
  for (const NumberField& f : kNumberFields) {
    if (!reader.StartField()) return std::nullopt;
    const std::string_view token = reader.NumberToken();
    double value = 0;
    const bool whole_number = !token.empty() && ScanNumber(token, value) == token.size();
    if (strict && !whole_number) return std::nullopt;
    settings.*f.field = whole_number && Accepts(f, value) ? value : defaults.*f.field;
  }
  // "9,4,14,3,1,0,1," and the line end: the fill field is there but empty.
  if (reader.EndedByComma()) {
    reader.SkipBlanks();
  } else if (!reader.StartField()) {
    return std::nullopt;
  }
  const std::string_view fill = reader.CharacterToken();
  settings.BackGroundChar = fill.empty() ? defaults.BackGroundChar : FillCode(fill);
  return settings;
}

bool ReadsAsSettings(std::string_view bytes) {
  return ParseFields(bytes.substr(0, bytes.find('\n')), true).has_value();
}

}  // namespace

const SettingsFileRule kMenuDatRule = {kSettingsFileName, 1024, ReadsAsSettings};

std::optional<MenuSettings> ParseSettings(std::string_view bytes) {
  return ParseFields(bytes, false);
}

std::optional<MenuSettings> LoadSettings(const std::filesystem::path& file) {
  // Only a plain file is read: opening a pipe of that name would wait for a
  // writer that never comes.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::string bytes;
  try {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    // The fields stand on the first line; a bounded read keeps a huge file
    // of that name from stalling the start.
    bytes.resize(kMostBytesRead);
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (stream.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
  } catch (const std::exception&) {  // a directory of that name, a read error
    return std::nullopt;
  }
  return ParseSettings(bytes);
}

void SaveSettings(const MenuSettings& settings, const SettingsLocation& location) {
  std::error_code error;
  const std::filesystem::path target = SettingsFileToWrite(location, kMenuDatRule, error);
  if (!error) error = ReplaceFile(target, SettingsLine(settings));
  if (error) {
    // The reason first: a long path runs past the end of row 25.
    throw ActionFailure(
        Concat({"Settings not saved: ", error.message(), " (", target.string(), ")"}));
  }
}

MenuSettings LoadOrRecoverSettings(const SettingsLocation& location) {
  const std::filesystem::path file = ChooseSettingsFile(location, kMenuDatRule);
  if (std::optional<MenuSettings> settings = LoadSettings(file)) return *settings;
  const MenuSettings defaults;
  // Whatever stands under that name (a short line, another program's file,
  // a link, even one leading nowhere) is left as it is.
  std::error_code error;
  if (std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found)
    return defaults;
  const std::filesystem::path target = SettingsFileToWrite(location, kMenuDatRule, error);
  // A directory that cannot be written: the run goes on with the defaults,
  // and the save item reports it.
  if (!error) CreateNewFile(target, SettingsLine(defaults));
  return defaults;
}

}  // namespace vk
