#pragma once
// The floor-plan picture of one MPM data set: coloured plan, figure, value labels and legend.
// Rendered into the data set's cache and copied from there until the data set changes.
#include "mpm/MultiPointDataSet.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <vector>

class QPainter;

namespace dz {

// Renders the picture for rect's size if the cache does not hold it, then copies it with its
// top-left corner at rect's top-left corner. `font` is the picture's base font (the value
// labels use it at twice its size, at least 20 pt).
void Draw(TMPDataSet& ds, QPainter& canvas, const QRect& rect, char decimalSeparator,
          const QFont& font = QFont());

// Renders into ds.Cache at W x H, whatever the cache holds.
void RenderMPPicture(TMPDataSet& ds, int W, int H, char decimalSeparator, const QFont& font = QFont());

// Where RenderMPPicture puts the floor plan and the legend's bar for a W x H picture (the
// threshold values stand right of the bar).
TMPPlan PicturePlan(int W, int H, const QFont& font = QFont());
TMPPlan LegendBox(int W, int H, const QFont& font = QFont());
// The font of the value labels: twice the base size, at least 20 pt.
QFont LabelFont(const QFont& base);
// Where RenderMPPicture writes the value of each point: near its place, moved as little as it
// takes to stay clear of the figure, the legend and the other values.
std::vector<QRect> ValueLabelBoxes(const TMPDataSet& ds, int W, int H, char decimalSeparator,
                                   const QFont& font = QFont());

// The copy commands' pictures: one data set in a 500 x 500 picture with its name on grey, or all
// data sets in a grid of round(sqrt(n)) columns. RenderAllPictures gives a null image for no data
// set (or one too large to hold).
QImage RenderSinglePicture(TMPDataSet* ds, char decimalSeparator);
QImage RenderAllPictures(const std::vector<TMPDataSet*>& sets, char decimalSeparator);
// The same pictures onto any painter (an SVG or a PDF page): the names as text, each floor plan
// as the image the data set's cache holds. AllPicturesSize is empty for no data set.
QSize SinglePictureSize();
void PaintSinglePicture(QPainter& p, TMPDataSet* ds, char decimalSeparator);
QSize AllPicturesSize(size_t count);
void PaintAllPictures(QPainter& p, const std::vector<TMPDataSet*>& sets, char decimalSeparator);

// The cache as an image (a copy); null when there is none.
QImage CacheImage(const TMPDataSet& ds);

} // namespace dz
