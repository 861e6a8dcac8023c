// vgui-graph-picture: draws the graph library's picture (a filter's
// frequency response and step response, each a whole two-dimensional graph
// with its axes, grids, line and scatter plots) through the drawing layer's
// offscreens and writes it as a PNG file.
#include "graph_picture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: vgui-graph-picture OUT.png\n");
        return 2;
    }
    graphpicture::GraphPicture picture;
    if (!picture.render())
    {
        std::fprintf(stderr, "vgui-graph-picture: the drawing layer gave no offscreen\n");
        return 1;
    }
    if (!picture.write(argv[1]))
    {
        std::fprintf(stderr, "vgui-graph-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d\n", argv[1], graphpicture::kWidth, graphpicture::kHeight);
    return 0;
}
