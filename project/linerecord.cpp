#include "project/linerecord.h"

namespace corvane::project {

LineRecord LineRecord::fromWindow(const std::string &name, const InputValues &inputs,
                                  const ResultValues &results, const std::string &baker,
                                  const std::string &govier, const std::string &taitelDukler)
{
    LineRecord line;
    line.setField(kNameField, TaggedValue::text(name));
    for (int i = 0; i < kInputCount; ++i)
        line.setField(kFirstInputField + i, TaggedValue::real(inputs[i]));
    for (int i = 0; i < kResultCount; ++i)
        line.setField(kFirstResultField + i, TaggedValue::real(results[i]));
    line.setField(kBakerField, TaggedValue::text(baker));
    line.setField(kGovierField, TaggedValue::text(govier));
    line.setField(kTaitelDuklerField, TaggedValue::text(taitelDukler));
    return line;
}

LineRecord LineRecord::cleared()
{
    LineRecord line;
    line.setField(kNameField, TaggedValue::text(""));
    for (int number = kNameField + 1; number <= kFieldCount; ++number)
        line.setField(number, TaggedValue::integer(0));
    return line;
}

LineView LineRecord::view() const
{
    LineView v;
    v.name = field(kNameField).toText();
    for (int i = 0; i < kInputCount; ++i)
        v.inputs[i] = field(kFirstInputField + i).toDouble();
    for (int i = 0; i < kResultCount; ++i)
        v.results[i] = field(kFirstResultField + i).toDouble();
    v.baker = field(kBakerField).toText();
    v.govier = field(kGovierField).toText();
    v.taitelDukler = field(kTaitelDuklerField).toText();
    return v;
}

}  // namespace corvane::project
