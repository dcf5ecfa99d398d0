/*
 * Declares the JSON reader and writer of report layouts, and the tables that map each enumeration
 * value to the word written for it. nameOf turns a value into its word by a linear search and
 * gives an empty string for an unlisted value. valueOf reads a key back: it returns the fallback
 * when the key is missing or null and fails with LayoutError for any other unknown text. Each
 * table serves both directions, so changing a word changes both what is written and what is
 * accepted.
 */
#pragma once

// Internal to the layout files: the JSON form of reports, and the words the enumerations are written as.

#include "platform/report/Calc.h"
#include "platform/report/Report.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <initializer_list>
#include <utility>

namespace karvo::report::layoutjson {

QJsonObject writeReport(const Report& report);
// Throws LayoutError.
void readReport(const QJsonObject& o, Report& report);
// valueOf relies on this never returning, since nothing follows its call to fail.
[[noreturn]] void fail(const QString& detail);

// Pairs of value and word, searched in order; the first match wins.
template <class E>
using Names = std::initializer_list<std::pair<E, const char*>>;

template <class E>
QString nameOf(E value, Names<E> names) {
    for (const auto& [v, n] : names) {
        if (v == value)
            return QString::fromLatin1(n);
    }
    return QString();
}

template <class E>
E valueOf(const QJsonObject& o, const char* key, E fallback, Names<E> names) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    // A value that is not a string, such as a number, reads as an empty string and fails with an
    // empty value in the message.
    const QString text = v.toString();
    for (const auto& [value, n] : names) {
        if (text == QLatin1String(n))
            return value;
    }
    fail(QStringLiteral("valor \"%1\" não reconhecido em \"%2\"").arg(text, QLatin1String(key)));
}

inline const Names<HAlign> kHAlign = {{HAlign::Left, "left"},
                                      {HAlign::Center, "center"},
                                      {HAlign::Right, "right"},
                                      {HAlign::Justify, "justify"}};
inline const Names<VAlign> kVAlign = {
    {VAlign::Top, "top"}, {VAlign::Middle, "middle"}, {VAlign::Bottom, "bottom"}};
inline const Names<WrapMode> kWrap = {
    {WrapMode::None, "none"}, {WrapMode::Word, "word"}, {WrapMode::Anywhere, "anywhere"}};
// The words differ from the enumerator names: ToBand is written "band" and ToRow is written "row".
inline const Names<StretchMode> kStretch = {
    {StretchMode::None, "none"}, {StretchMode::ToBand, "band"}, {StretchMode::ToRow, "row"}};
// The comparison is exact and case-sensitive, so "a4" is rejected while "A4" is read.
inline const Names<Paper> kPaper = {{Paper::A4, "A4"}, {Paper::Letter, "Letter"}, {Paper::Custom, "Custom"}};
inline const Names<Orientation> kOrientation = {{Orientation::Portrait, "portrait"},
                                                {Orientation::Landscape, "landscape"}};
inline const Names<CalcFunction> kFunction = {{CalcFunction::Sum, "sum"}, {CalcFunction::Count, "count"}};
inline const Names<CalcScope> kScope = {
    {CalcScope::Auto, "auto"}, {CalcScope::Report, "report"}, {CalcScope::Group, "group"}};
// None has no word, so nameOf gives an empty string for it and valueOf never yields it.
inline const Names<SystemVariable> kVariable = {
    {SystemVariable::PageNumber, "pageNumber"},   {SystemVariable::PageCount, "pageCount"},
    {SystemVariable::PageOfPages, "pageOfPages"}, {SystemVariable::PrintDate, "printDate"},
    {SystemVariable::PrintTime, "printTime"},     {SystemVariable::PrintDateTime, "printDateTime"}};
inline const Names<LineSide> kSide = {{LineSide::Top, "top"},
                                      {LineSide::Bottom, "bottom"},
                                      {LineSide::Left, "left"},
                                      {LineSide::Right, "right"}};
inline const Names<LineStyle> kStyle = {
    {LineStyle::Solid, "solid"}, {LineStyle::Dash, "dash"}, {LineStyle::Dot, "dot"}};
inline const Names<SubreportMode> kMode = {{SubreportMode::Child, "child"},
                                           {SubreportMode::Section, "section"}};
inline const Names<ElementType> kType = {
    {ElementType::Label, "label"}, {ElementType::Field, "field"},     {ElementType::Expression, "expression"},
    {ElementType::Calc, "calc"},   {ElementType::System, "system"},   {ElementType::Box, "box"},
    {ElementType::Line, "line"},   {ElementType::Picture, "picture"}, {ElementType::Subreport, "subreport"}};

}  // namespace karvo::report::layoutjson
