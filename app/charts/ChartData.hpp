#pragma once
// A chart series of (label, value) points, shared by the views that draw it; they are told of
// every change of the points before it is stored. Made from plain values (labels empty, not given)
// or from labelled values or number pairs (labels given).
#include <charconv>
#include <concepts>
#include <string>
#include <utility>
#include <vector>

#include "platform/declarative/ObservableObject.hpp"

struct ChartPoint {
    std::string label;
    double value = 0;
    bool operator==(const ChartPoint&) const = default;
};

template <class T>
concept ChartInteger = std::integral<T> && !std::same_as<T, bool>;

class ChartData : public declarative::ObservableObject {
  public:
    // Values with empty labels; valuesGiven false.
    template <std::floating_point F> explicit ChartData(const std::vector<F>& points) {
        for (F v : points)
            points_.push_back({"", static_cast<double>(v)});
    }
    // Labelled values.
    template <ChartInteger I>
    explicit ChartData(const std::vector<std::pair<std::string, I>>& values) : valuesGiven_(true) {
        for (const auto& [label, v] : values)
            points_.push_back({label, static_cast<double>(v)});
    }
    template <std::floating_point F>
    explicit ChartData(const std::vector<std::pair<std::string, F>>& values) : valuesGiven_(true) {
        for (const auto& [label, v] : values)
            points_.push_back({label, static_cast<double>(v)});
    }
    // Number pairs: the first, written out, is the label.
    template <ChartInteger I>
    explicit ChartData(const std::vector<std::pair<I, I>>& numberValues) : valuesGiven_(true) {
        for (const auto& [label, v] : numberValues)
            points_.push_back({std::to_string(label), static_cast<double>(v)});
    }
    template <std::floating_point F>
    explicit ChartData(const std::vector<std::pair<F, F>>& numberValues) : valuesGiven_(true) {
        for (const auto& [label, v] : numberValues)
            points_.push_back({numberText(label), static_cast<double>(v)});
    }
    ~ChartData() override = default;
    ChartData(const ChartData&) = delete;
    ChartData& operator=(const ChartData&) = delete;

    const std::vector<ChartPoint>& points() const { return points_; }
    // Observers hear of the change before the new points are stored.
    void setPoints(std::vector<ChartPoint> points);
    bool valuesGiven() const { return valuesGiven_; }
    void setValuesGiven(bool given) { valuesGiven_ = given; }
    const std::string& ID() const { return id_; }
    void setID(std::string id) { id_ = std::move(id); }

    // The values, in order.
    virtual std::vector<double> onlyPoints() const;

    // A floating-point number as the language prints it: shortest round-trip digits, with ".0"
    // for whole numbers (1.5 -> "1.5", 2 -> "2.0").
    template <std::floating_point F> static std::string numberText(F value) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string text(buffer, ec == std::errc() ? end : buffer);
        if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
        return text;
    }

  protected:
    ChartData(std::vector<ChartPoint> points, bool valuesGiven);

  private:
    std::vector<ChartPoint> points_;
    bool valuesGiven_ = false;
    std::string id_ = newID();
    static std::string newID();
};
