! Writes particle-tracking result files the way a FORTRAN tracker saves
! them: endpoint, pathline and time-series records, each kind as compact
! text (nine significant digits), as sequential unformatted files in little
! and in big-endian order (with record markers) and as a stream file
! (without markers). Every binary file starts with a header record of an
! 80-character text and one integer.
!
! Argument: DIR. Files: DIR/ep.*, DIR/pl.*, DIR/ts.* with the endings txt,
! le, be and st. The cells are those of a grid of 5 columns, 4 rows and 3
! layers (cell numbers 1 to 60); the values follow formulas of their own.
program write_results
  implicit none
  character(len=256) :: dir
  character(len=80) :: header
  character(len=*), parameter :: texthead = '@ [ particle results of the test producer (COMPACT) ]'
  integer :: u, p, s, n, f
  integer :: iend, ic, isc, iscode, ign, iterm, id
  real :: x, y, lz, t, xs, ys, lzs, trel, z
  character(len=2), parameter :: kinds(3) = ['ep', 'pl', 'ts']

  call get_command_argument(1, dir)
  header = 'Particle results written by the test producer'

  do f = 0, 3
    do n = 1, 3
      u = 10 + n
      if (f == 0) then
        open (u, file=trim(dir)//'/'//kinds(n)//'.txt', form='formatted', status='replace')
        write (u, '(A)') texthead
      else if (f == 1) then
        open (u, file=trim(dir)//'/'//kinds(n)//'.le', form='unformatted', access='sequential', &
              status='replace', convert='LITTLE_ENDIAN')
        write (u) header, 7
      else if (f == 2) then
        open (u, file=trim(dir)//'/'//kinds(n)//'.be', form='unformatted', access='sequential', &
              status='replace', convert='BIG_ENDIAN')
        write (u) header, 7
      else
        open (u, file=trim(dir)//'/'//kinds(n)//'.st', form='unformatted', access='stream', &
              status='replace', convert='LITTLE_ENDIAN')
        write (u) header, 7
      end if
    end do

    ! Endpoints: one record per particle.
    do p = 1, 25
      iend = mod(p, 4) + 1
      ic = mod(7 * p, 60) + 1
      x = 0.25 + 0.973 * p
      y = 8.0 - 0.27 * p
      lz = mod(p, 11) / 10.0
      t = 1000.0 / p + p
      xs = 25.0 - 0.61 * p
      ys = 0.31 * p
      lzs = mod(3 * p, 11) / 10.0
      isc = mod(11 * p, 60) + 1
      iscode = mod(p, 3) + 1
      ign = p
      iterm = 10 + mod(p, 6)
      trel = 0.5 * p
      if (f == 0) then
        write (11, '(I3,1X,I6,7(1X,ES16.8E2),1X,I6,1X,I3,1X,I5,1X,I5,1X,ES16.8E2)') &
          iend, ic, x, y, lz, t, xs, ys, lzs, isc, iscode, ign, iterm, trel
      else
        write (11) iend, ic, x, y, lz, t, xs, ys, lzs, isc, iscode, ign, iterm, trel
      end if
    end do

    ! Pathlines: step by step over the particles, latest times first;
    ! particle 4 has no record, particle 5 runs backwards in time.
    do s = 1, 6
      do p = 1, 9
        if (p == 4) cycle
        id = p
        x = 0.1 * s + p
        y = 0.7 * p
        lz = mod(s + p, 7) / 6.0
        z = 3.3 * s
        t = (7 - s) * 1.5 * p + 0.001 * s
        if (p == 5) t = -t
        ic = mod(s * p, 60) + 1
        if (f == 0) then
          write (12, '(I7,5(1X,ES16.8E2),1X,I6,1X,I3)') id, x, y, lz, z, t, ic, 0
        else
          write (12) id, x, y, lz, z, t, ic, 0
        end if
      end do
    end do

    ! Time series: particle p is released at time point mod(p, 3).
    do s = 0, 5
      do p = 1, 7
        if (s < mod(p, 3)) cycle
        ic = mod(s + 5 * p, 60) + 1
        x = 1.5 * s + 0.01 * p
        y = 0.2 * p
        z = 2.5 * s
        lz = mod(s * p, 5) / 4.0
        t = 10.0 * s + 0.125 * p
        if (f == 0) then
          write (13, '(I4,1X,I7,1X,I6,5(1X,ES16.8E2),1X,I3)') s, p, ic, x, y, z, lz, t, 0
        else
          write (13) s, p, ic, x, y, z, lz, t, 0
        end if
      end do
    end do

    do n = 1, 3
      close (10 + n)
    end do
  end do
end program write_results
