/*
 * Builds one progress line per call for the export natives and passes it whole to LogMessage. Each
 * Log function creates a Line holding the prefix and native name, plus "#N " for items and flags,
 * then appends one name:value field per schema row, joined by ';'. Pending records are walked at
 * run time over schema::Field rows. Script structs are walked at compile time by index.
 */
#include "blueprint/progress_lines.h"

#include <string>
#include <string_view>
#include <utility>

#include "blueprint/blueprint_json.h"
#include "common/debug_log.h"
#include "common/float_text.h"

namespace quillmere {
namespace {

using schema::Kind;

// As "%s" prints it: up to a first zero byte.
void AppendValue(std::string& text, const char* value) {
    text += value;
}
void AppendValue(std::string& text, int32_t value) {
    AppendIntegerText(text, value);
}
void AppendValue(std::string& text, uint32_t value) {
    // Reinterpreted as signed, so 4294967295 prints as -1, the signed Int form.
    AppendValue(text, static_cast<int32_t>(value));
}
void AppendValue(std::string& text, float value) {
    text += FloatText(value);
}
void AppendValue(std::string& text, const BSFixedString& value) {
    AppendValue(text, value.c_str());
}

class Line {
  public:
    explicit Line(const char* native) {
        text_ = "PapyrusQuillmere::";
        text_ += native;
        text_ += ' ';
        // start_ marks where the fields begin; Name adds ';' only once the text runs past it, so
        // the first field has no separator.
        start_ = text_.size();
    }
    Line(const char* native, int32_t number) : Line(native) {
        text_ += '#';
        AppendValue(text_, number);
        text_ += ' ';
        // Moved past "#N " so the number does not count as a field: for 7 the line reads "... X #7
        // ", and the first field still gets no ';'.
        start_ = text_.size();
    }

    // Starts the next field; its value follows with Value.
    void Name(std::string_view section, std::string_view member) {
        // Section and member are appended as given, with no separator added between them here.
        if (text_.size() > start_) text_ += ';';
        text_ += section;
        text_ += member;
        text_ += ':';
    }
    template <class V>
    void Value(const V& value) {
        // Picks the AppendValue overload that matches the value's type.
        AppendValue(text_, value);
    }
    std::string& Text() { return text_; }

    template <class Record>
    void Row(std::string_view section, const schema::Field<Record>& row, const Record& record) {
        Name(section, row.member);
        // The kind chooses which of the row's member pointers is read; Int values come through
        // IntOf instead of a pointer.
        switch (row.kind) {
            case Kind::Text:
                Value((record.*row.text).c_str());
                break;
            case Kind::Int:
                Value(row.IntOf(record));
                break;
            case Kind::Float:
                Value(record.*row.real);
                break;
        }
    }
    template <class Record, std::size_t N>
    void Rows(std::string_view section, const std::array<schema::Field<Record>, N>& rows,
              const Record& record) {
        for (const schema::Field<Record>& row : rows) Row(section, row, record);
    }
    template <const auto& Rows, class Struct>
    void Members(std::string_view section, const Struct& s) {
        Members<Rows>(section, s, std::make_index_sequence<Rows.size()>{});
    }

    void Log() const { LogMessage("%s", text_.c_str()); }

  private:
    template <const auto& Rows, class Struct, std::size_t... I>
    void Members(std::string_view section, const Struct& s, std::index_sequence<I...>) {
        ((Name(section, Rows[I].member), Value(s.template Get<I>())), ...);
    }

    std::string text_;
    std::size_t start_ = 0;
};

}  // namespace

void LogHeaderLine(const char* native, const PendingExport& record) {
    Line line(native);
    bool listed = false;
    for (const auto& row : schema::kHeaderFields) {
        // The plugin list goes in just before the first row whose key orders after
        // kPluginsRequiredKey, and listed keeps it to one insertion; if no key orders after it,
        // the list is not written.
        if (!listed && schema::kPluginsRequiredKey < row.key) {
            line.Name(schema::kHeaderLineName, schema::kPluginsRequiredKey);
            // Written through Text() because the brackets and the inner ';' are not field
            // separators; an empty list gives "[]".
            std::string& text = line.Text();
            text += '[';
            for (std::size_t i = 0; i < record.plugins_required.size(); ++i) {
                if (i > 0) text += ';';
                AppendValue(text, record.plugins_required[i].c_str());
            }
            text += ']';
            listed = true;
        }
        // After the list, Name sees text past start_ and puts ';' before this row.
        line.Row(schema::kHeaderLineName, row, record);
    }
    line.Log();
}

void LogPluginsLine(const char* native, const std::string& joined) {
    Line line(native);
    line.Name(schema::kHeaderLineName, schema::kPluginsRequiredKey);
    line.Text() += '[';
    // The joined text prints only up to its first zero byte.
    line.Value(joined.c_str());
    line.Text() += ']';
    line.Log();
}

void LogWorkshopLine(const char* native, const PendingWorkshop& workshop) {
    Line line(native);
    line.Rows(schema::kWorkshopLineName, schema::kWorkshopFields, workshop);
    line.Log();
}

void LogItemLine(const char* native, int32_t number, const PendingItem& item) {
    Line line(native, number);
    line.Rows(schema::kItemLineName, schema::kItemFields, item);
    line.Log();
}

void LogFlagLine(const char* native, int32_t number, const PendingFlags& flags) {
    Line line(native, number);
    line.Rows(schema::kFlagLineName, schema::kFlagFields, flags);
    line.Log();
}

void LogHeaderLine(const char* native, const BlueprintHeader& header) {
    Line line(native);
    line.Members<schema::kHeaderFields>(schema::kHeaderLineName, header);
    line.Log();
}

void LogWorkshopLine(const char* native, const WorkshopData& workshop) {
    Line line(native);
    line.Members<schema::kWorkshopFields>(schema::kWorkshopLineName, workshop);
    line.Log();
}

void LogItemLine(const char* native, int32_t number, const SettlementItem& item) {
    Line line(native, number);
    line.Members<schema::kItemFields>(schema::kItemLineName, item);
    line.Log();
}

void LogFlagLine(const char* native, int32_t number, const ExtraProperties& flags) {
    Line line(native, number);
    line.Members<schema::kFlagFields>(schema::kFlagLineName, flags);
    line.Log();
}

}  // namespace quillmere
