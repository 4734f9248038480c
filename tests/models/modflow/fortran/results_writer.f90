! Writes head, drawdown and cell-by-cell flow files the way the flow model
! saves them: per layer and step a header record (KSTP, KPER, PERTIM, TOTIM,
! TEXT, NCOL, NROW, ILAY) and the layer's values; per budget term and step a
! header record (KSTP, KPER, TEXT, NCOL, NROW, NLAY) and the whole array.
!
! Arguments: ACCESS BASE. ACCESS is "sequential" (record markers) or
! "stream" (none); the files are BASE.hed, BASE.ddn and BASE.ccf. The grid
! is 10 columns, 7 rows, 3 layers; two stress periods of two steps each.
! Values follow closed formulas that the tests compute again.
program results_writer
  implicit none
  integer, parameter :: ncol = 10, nrow = 7, nlay = 3
  character(len=16) :: access
  character(len=256) :: base
  character(len=16) :: labels(5)
  real :: layer(ncol, nrow), flows(ncol, nrow, nlay), pertim, totim
  integer :: kper, kstp, ilay, i, j, t
  call get_command_argument(1, access)
  call get_command_argument(2, base)
  labels = [character(len=16) :: '         STORAGE', '   CONSTANT HEAD', 'FLOW RIGHT FACE ', &
            'FLOW FRONT FACE ', 'FLOW LOWER FACE ']
  open (10, file=trim(base)//'.hed', form='unformatted', access=trim(access), status='replace')
  open (11, file=trim(base)//'.ddn', form='unformatted', access=trim(access), status='replace')
  open (12, file=trim(base)//'.ccf', form='unformatted', access=trim(access), status='replace')
  do kper = 1, 2
    do kstp = 1, 2
      pertim = 5.0 * kstp
      totim = 10.0 * (kper - 1) + pertim
      do ilay = 1, nlay
        do i = 1, nrow
          do j = 1, ncol
            layer(j, i) = head(kper, kstp, ilay, i, j)
          end do
        end do
        write (10) kstp, kper, pertim, totim, '            HEAD', ncol, nrow, ilay
        write (10) ((layer(j, i), j = 1, ncol), i = 1, nrow)
        write (11) kstp, kper, pertim, totim, '        DRAWDOWN', ncol, nrow, ilay
        write (11) ((200.0 - layer(j, i), j = 1, ncol), i = 1, nrow)
      end do
      do t = 1, 5
        do ilay = 1, nlay
          do i = 1, nrow
            do j = 1, ncol
              flows(j, i, ilay) = flow(t, kper, kstp, ilay, i, j)
            end do
          end do
        end do
        write (12) kstp, kper, labels(t), ncol, nrow, nlay
        write (12) flows
      end do
    end do
  end do
  close (10)
  close (11)
  close (12)
contains
  real function head(kper, kstp, ilay, i, j)
    integer, intent(in) :: kper, kstp, ilay, i, j
    head = 100.0 + 10.0 * kper + kstp + 0.5 * ilay + 0.25 * i + 0.125 * j
    ! One no-flow and one dry cell in every step.
    if (ilay == 2 .and. i == 3 .and. j == 4) head = -999.0
    if (ilay == 3 .and. i == 7 .and. j == 10) head = -888.0
  end function
  real function flow(t, kper, kstp, ilay, i, j)
    integer, intent(in) :: t, kper, kstp, ilay, i, j
    flow = t * 1000.0 + kper * 100.0 + kstp * 10.0 + ilay + 0.5 * i - 0.25 * j
  end function
end program
