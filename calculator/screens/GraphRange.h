// The visible range of the graph view in data units and its mapping to the plot's pixels: zoom, pan, fit,
// edge labels and the pixel rows of samples.
#pragma once
#include <climits>
#include <string>

// The view shows x from -originX to width - originX and y from -originY to height - originY.
struct GraphRange {
    static constexpr double kMinExtent = 1e-5;
    static constexpr double kMaxExtent = 1e6;
    static constexpr int kGap = INT_MIN;  // a sample with no value: the curve breaks there

    double width = 10, height = 10, originX = 5, originY = 5;

    void Reset() { *this = GraphRange(); }
    // Halves or doubles both extents about the centre; 0 (unchanged) past kMinExtent or kMaxExtent.
    int ZoomIn();
    int ZoomOut();
    // The minima 5 % inside the left and bottom edges; an empty extent becomes 1 (or a tenth of the value).
    void Fit(double xmin, double xmax, double ymin, double ymax);
    // A release within a tenth of an edge pans a tenth of the view that way; 1 when it moved.
    int AutoScroll(int x, int y, int w, int h);
    // Zooms to the dragged rectangle when it is more than 50 pixels both ways and the new extents stay
    // within kMinExtent..kMaxExtent; 1 when it did.
    int ZoomToRectangle(int x1, int y1, int x2, int y2, int w, int h);
    // Moves the tapped point to the middle.
    void Recentre(int x, int y, int w, int h);
    // Moves the view with the stylus by (dx, dy) pixels.
    void Translate(int dx, int dy, int w, int h);

    int ToScreenX(double x, int w) const;
    int ToScreenY(double y, int h) const;
    double ToDataX(int column, int w) const { return double(column) / w * width - originX; }
    // The pixel row of a value, kept within -2h..3h so far values stay drawable; kGap for no number.
    int SampleRow(double y, int h) const;
};

// An edge label: 12 significant digits, shortened as the view's edges show them (d.dddd, more decimals
// when the view's extent on that axis needs them, or a mantissa cut to ten characters with the
// exponent's leading zeros dropped).
std::wstring FormatRangeLabel(double value, double extent);
