# Load and filter time against dictionary size, beside the tools a user would run instead.
#   gnuplot -e "data='plot.dat'; out='load-filter.png'" bench/plot.gp
# Columns of plot.dat: lines, BM_Load, BM_Filter, BM_FilterEmpty, wc -l, awk, grep -c,
# BM_FilterClick (ms).
set terminal pngcairo size 900,560 font "DejaVu Sans,11"
set output out
set title "Grymka ++: load and filter time against dictionary size (medians)"
set xlabel "lines in grymy.dat"
set ylabel "time [ms]"
set logscale xy
set format x "10^{%L}"
set xrange [5000:2000000]
set grid xtics ytics mytics
set key left top
plot data using 1:2 with linespoints lw 2 pt 7 title "load (both passes, list model ready)", \
     data using 1:3 with linespoints lw 2 pt 5 title "filter \":-\" (tables, list model rebuilt)", \
     data using 1:4 with linespoints lw 2 pt 9 title "empty filter (every entry listed)", \
     data using 1:8 with linespoints lw 2 pt 11 title "Filtr \":-\" click to meaning shown", \
     data using 1:6 with linespoints dt 2 pt 6 title "awk -F'##' 'NF>1{n++} END{print n+0}'" noenhanced, \
     data using 1:5 with linespoints dt 2 pt 4 title "wc -l", \
     data using 1:7 with linespoints dt 2 pt 8 title "LC_ALL=C grep -c '^:-'" noenhanced
